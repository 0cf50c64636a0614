// rumitaku-cli with too little memory for its scenario: the failure path with
// the Japanese description of the shortage, and no file.
#include <gtest/gtest.h>

#include "tests/robust/limited_run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;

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
  const int status = runCliWithLimit(RLIMIT_AS, bytes.size(), scenario, folder.path() / "errors");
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
