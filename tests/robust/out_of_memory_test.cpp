// rumitaku-cli with too little memory for its scenario: the failure path with
// the Japanese description of the shortage, and no file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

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

// A scenario of about 60 MB in the folder, and what the limit leaves room for.
class OutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kAddressSanitizer) {
      GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    }
    writeBytes(scenario, bytes);
  }

  TempFolder folder;
  const fs::path scenario = folder.path() / "big.snr";
  const std::string bytes = generatedScenario(3, 300'000, 200);
};

TEST_F(OutOfMemory, EndsInTheFailurePathWithItsDescription) {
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

// Standard input that memory cannot hold fails as a path does: exit 2 with
// the description of the shortage, never an abort. A redirected file, a pipe
// and a stream without end.
struct StdinRow {
  const char* name;
  const char* command;  // $1: the scenario, $2: the program
};

class OutOfMemoryOnStdin : public OutOfMemory, public ::testing::WithParamInterface<StdinRow> {};

TEST_P(OutOfMemoryOnStdin, EndsWithTheDescriptionAndExit2) {
  const fs::path errors = folder.path() / "errors";
  // The limit in KiB: less room than the scenario's bytes.
  const std::string command = "set -- '" + scenario.string() + "' '" + RUMITAKU_CLI + "'; " +
                              GetParam().command + " >/dev/null 2>'" + errors.string() + "'";
  const int raw =
      std::system(("ulimit -v " + std::to_string(bytes.size() / 1024) + "; " + command).c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  const std::string shown = readIfPresent(errors).value_or("");
  EXPECT_NE(shown.find("メモリが足りません"), std::string::npos) << shown;
}

constexpr StdinRow kStdinRows[] = {
    {"RedirectedFile", R"("$2" - <"$1")"},
    {"Pipe", R"(cat "$1" | "$2" -)"},
    {"EndlessStream", R"("$2" - </dev/zero)"},
};
INSTANTIATE_TEST_SUITE_P(, OutOfMemoryOnStdin, ::testing::ValuesIn(kStdinRows), RowName());

}  // namespace
}  // namespace rumitaku::robust
