// rumitaku-cli with too little memory for its scenario: the failure path with
// the Japanese description of the shortage, and no file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;

// Runs the command line with its address space limited; the exit status.
int runLimited(const fs::path& scenario, const fs::path& errors, rlim_t bytes) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{bytes, bytes};
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    if (::setrlimit(RLIMIT_AS, &limit) != 0 || err < 0 || null < 0) ::_exit(100);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::execl(RUMITAKU_CLI, RUMITAKU_CLI, scenario.c_str(), static_cast<char*>(nullptr));
    ::_exit(101);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(OutOfMemory, EndsInTheFailurePathWithItsDescription) {
  if (kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
  }
  TempFolder folder;
  const fs::path scenario = folder.path() / "big.snr";
  const std::string bytes = generatedScenario(3, 300'000, 200);  // about 60 MB
  writeBytes(scenario, bytes);
  // A run needs little more than the file's bytes: less room than them runs out.
  const int status = runLimited(scenario, folder.path() / "errors", bytes.size());
  EXPECT_EQ(status, 2);
  const std::string errors = readIfPresent(folder.path() / "errors").value_or("");
  EXPECT_NE(errors.find("想定外エラー。残念。"), std::string::npos) << errors;
  EXPECT_NE(errors.find("メモリが足りません"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(folder.path() / "big_rnm.snr"));
  EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
  EXPECT_EQ(readIfPresent(scenario), bytes);
}

}  // namespace
}  // namespace rumitaku::robust
