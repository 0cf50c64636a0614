// Runs the real rumitaku-cli program and looks at its exit status, output and files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

#if defined(_WIN32)
#error "these tests start the program through a POSIX shell"
#endif
#include <sys/wait.h>

namespace rumitaku::cli {
namespace {

using rumitaku::test::readBytes;
using rumitaku::test::TempFolder;
using rumitaku::test::writeBytes;

constexpr std::string_view kScenario =
    "ConditionalEvent {\r\n"
    "\tOpen {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : Close\r\n\t\t}\r\n\t}\r\n"
    "\tClose {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

struct Result {
  int status;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { writeBytes(folder / "a.snr", kScenario); }

  // args are put into a shell command line as they stand: keep them simple.
  Result run(const std::string& args) {
    const std::string command = std::string("cd '") + folder.path().string() + "' && '" +
                                RUMITAKU_CLI_PATH + "' " + args + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(folder / "out.txt"),
                  readBytes(folder / "err.txt")};
    std::filesystem::remove(folder / "out.txt");
    std::filesystem::remove(folder / "err.txt");
    return result;
  }

  TempFolder folder;
};

TEST_F(CliTest, SuccessWritesTheFileAndReportsOnStdout) {
  const Result result = run("--start 7 a.snr");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(
      result.out,
      "条件イベントIDを整列させたファイルを生成しました。\n新しいファイルは a_rnm.snr です。\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(readBytes(folder / "a_rnm.snr"),
            "ConditionalEvent {\r\n"
            "\tCE_0007 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : "
            "CE_0008\r\n\t\t}\r\n\t}\r\n"
            "\tCE_0008 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
            "}\r\n");
  EXPECT_EQ(readBytes(folder / "a.snr"), kScenario);
}

TEST_F(CliTest, DryRunPrintsThePlanAndWritesNothing) {
  const Result result = run("--dry-run a.snr");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "Open\tCE_0000\nClose\tCE_0001\n");
  EXPECT_EQ(folder.listing(), "a.snr");
}

struct ExitRow {
  const char* name;
  std::string args;
  int status;
  std::string_view errStart;  // what stderr begins with
};

const ExitRow kExitRows[] = {
    {"StartOutOfRange", "--start 10000 a.snr", 1, "開始番号を0から9999の間に設定してください\n"},
    {"EmptyPath", "''", 1, "シナリオファイルを指定してください\n"},
    {"MissingFile", "b.snr", 1, "シナリオファイルが存在しません\n"},
    {"Limit", "--start 9999 a.snr", 1, "処理中に条件イベント番号が9999を超えてしまいました。"},
    {"Failure", "--start 9e99 a.snr", 2, "想定外エラー。残念。\n"},
    {"DryRunHasTheRunsStatus", "--dry-run --start 9999 a.snr", 1, "処理中に"},
    {"UnknownOption", "--bogus a.snr", 64, "不明なオプションです: --bogus\n使い方: "},
    {"NoFile", "", 64, "シナリオファイルを1つ指定してください。\n使い方: "},
    {"TwoFiles", "a.snr a.snr", 64, "シナリオファイルは1つだけ指定してください。\n"},
};

class CliExitTest : public CliTest, public ::testing::WithParamInterface<ExitRow> {};

TEST_P(CliExitTest, MapsTheOutcomeToItsExitStatus) {
  const Result result = run(GetParam().args);
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with(GetParam().errStart)) << result.err;
  EXPECT_EQ(folder.listing(), "a.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, CliExitTest, ::testing::ValuesIn(kExitRows),
                         rumitaku::test::RowName());

TEST_F(CliTest, HelpAndVersionGoToStdout) {
  const Result help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("使い方: rumitaku-cli")) << help.out;
  const Result version = run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("rumitaku-cli ")) << version.out;
}

}  // namespace
}  // namespace rumitaku::cli
