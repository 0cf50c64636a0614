// rumitaku-cli under a file-size limit (ulimit -f) below the size of its new
// file: the failure path with a description, not a death by SIGXFSZ, and no file.
#include <gtest/gtest.h>

#include "tests/robust/limited_run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;

TEST(FileSizeLimit, BelowTheOutputSizeEndsInTheFailurePathAndLeavesNothing) {
  TempFolder folder;
  const fs::path scenario = folder.path() / "big.snr";
  const std::string bytes = generatedScenario(3, 20'000, 200);  // about 4 MB
  writeBytes(scenario, bytes);
  writeBytes(folder.path() / "big_rnm.snr", "an earlier output\r\n");
  const int status = runCliWithLimit(RLIMIT_FSIZE, 1u << 20, scenario, folder.path() / "errors");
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
