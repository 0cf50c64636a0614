// rumitaku-cli started on one scenario with one resource limited, its
// standard error in a file: for the tests of running out of something.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace rumitaku::robust {

// The exit status, or 128 + the signal that ended the process.
inline int runCliWithLimit(int resource, rlim_t limitValue, const std::filesystem::path& scenario,
                           const std::filesystem::path& errors) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{limitValue, limitValue};
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    if (::setrlimit(resource, &limit) != 0 || err < 0 || null < 0) ::_exit(100);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::execl(RUMITAKU_CLI, RUMITAKU_CLI, scenario.c_str(), static_cast<char*>(nullptr));
    ::_exit(101);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace rumitaku::robust
