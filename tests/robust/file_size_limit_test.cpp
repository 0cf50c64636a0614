// rumitaku-cli under a file-size limit (ulimit -f) below the size of its new
// file: the failure path with a description, not a death by SIGXFSZ, and no file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;

// Runs the command line with the size of the files it writes limited; the exit
// status, or 128 + the signal that ended it.
int runWithFileSizeLimit(const fs::path& scenario, const fs::path& errors, rlim_t bytes) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || err < 0 || null < 0) ::_exit(100);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::execl(RUMITAKU_CLI, RUMITAKU_CLI, scenario.c_str(), static_cast<char*>(nullptr));
    ::_exit(101);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FileSizeLimit, BelowTheOutputSizeEndsInTheFailurePathAndLeavesNothing) {
  TempFolder folder;
  const fs::path scenario = folder.path() / "big.snr";
  const std::string bytes = generatedScenario(3, 20'000, 200);  // about 4 MB
  writeBytes(scenario, bytes);
  writeBytes(folder.path() / "big_rnm.snr", "an earlier output\r\n");
  const int status = runWithFileSizeLimit(scenario, folder.path() / "errors", 1u << 20);
  EXPECT_EQ(status, 2);
  const std::string errors = readIfPresent(folder.path() / "errors").value_or("");
  EXPECT_NE(errors.find("想定外エラー。残念。"), std::string::npos) << errors;
  EXPECT_NE(errors.find("上限を超えます"), std::string::npos) << errors;
  EXPECT_EQ(readIfPresent(folder.path() / "big_rnm.snr"), "an earlier output\r\n");
  EXPECT_EQ(folder.listing(), "big.snr big_rnm.snr errors");
  EXPECT_TRUE(readIfPresent(scenario) == bytes);
}

}  // namespace
}  // namespace rumitaku::robust
