// One scenario through the real rumitaku-cli: its file, its output, its exit status.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/cli/cli_process.h"
#include "tests/support/row_name.h"

namespace rumitaku::cli::test {
namespace {

using rumitaku::test::readBytes;

TEST_F(CliTest, SuccessWritesTheFileAndReportsOnStdout) {
  const Result result = run("--start 7 a.snr");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "条件イベントIDを整列させたファイルを生成しました。\n新しいファイルは a_rnm.snr "
            "です。\n条件イベント 2 個を CE_0007〜CE_0008 に振り直しました"
            "（名前をそのまま残したサブルーチン 0 個）。\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(readBytes(folder / "a_rnm.snr"),
            "ConditionalEvent {\r\n"
            "\tCE_0007 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : "
            "CE_0008\r\n\t\t}\r\n\t}\r\n"
            "\tCE_0008 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
            "}\r\n");
  EXPECT_EQ(readBytes(folder / "a.snr"), kScenario);
}

// A file saved with LF alone is renumbered as its CR LF twin and keeps LF.
TEST_F(CliTest, LfLinesAreRenumberedAndStayLf) {
  std::string lf(kScenario);
  std::erase(lf, '\r');
  rumitaku::test::writeBytes(folder / "lf.snr", lf);
  ASSERT_EQ(run("--start 7 a.snr").status, 0);
  const Result result = run("--start 7 lf.snr");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  std::string expected = readBytes(folder / "a_rnm.snr");
  std::erase(expected, '\r');
  EXPECT_EQ(readBytes(folder / "lf_rnm.snr"), expected);
  EXPECT_NE(expected.find("\tCE_0008 {\n"), std::string::npos);
}

TEST_F(CliTest, StartWithEqualsAndLeadingZeros) {
  const Result result = run("--start=0012 a.snr");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(readBytes(folder / "a_rnm.snr").find("\tCE_0012 {"), std::string::npos);
}

TEST_F(CliTest, DryRunPrintsThePlanAndWritesNothing) {
  const Result result = run("--dry-run a.snr");
  EXPECT_EQ(result.status, 0);
  // Each name's places and the lines where they stand: Close on the Next line and its own.
  EXPECT_EQ(result.out, "Open\tCE_0000\t1 か所：行 2\nClose\tCE_0001\t2 か所：行 6, 9\n");
  EXPECT_EQ(folder.listing(), "a.snr");
}

struct ExitRow {
  const char* name;
  std::string args;
  int status;
  std::string_view errStart;  // what stderr begins with
};

const ExitRow kExitRows[] = {
    {"StartOutOfRangeIsAUsageError", "--start 10000 a.snr", 64,
     "--start の値「10000」は使えません。開始番号は0から9999までの数字だけで指定してください。\n"
     "使い方: "},
    // Once read as the start number, so that the file was really written.
    {"OptionInPlaceOfTheStart", "--start --dry-run a.snr", 64, "--start の値「--dry-run」は"},
    {"StartWithoutValue", "a.snr --start", 64, "--start のあとに開始番号（0から9999）を"},
    {"EmptyPath", "''", 1, "シナリオファイルを指定してください\n"},
    {"MissingFile", "b.snr", 1, "シナリオファイルが存在しません\n「b.snr」\n"},
    {"Limit", "--start 9999 a.snr", 1, "処理中に条件イベント番号が9999を超えてしまいました。"},
    {"DryRunHasTheRunsStatus", "--dry-run --start 9999 a.snr", 1, "処理中に"},
    {"UnknownOption", "--bogus a.snr", 64, "不明なオプションです: --bogus\n使い方: "},
    {"NoFile", "", 64, "シナリオファイルかフォルダーを指定してください。\n使い方: "},
    // Bytes that are not UTF-8 once made these file names, and a.snr was renumbered from 0.
    {"StartValueNotUtf8", "--start=\"$(printf '\\377')\" a.snr", 64, "--start の値「\\xff」は"},
    {"OptionNotUtf8", "\"$(printf -- '--dry\\377run')\" a.snr", 64,
     "不明なオプションです: --dry\\xffrun\n使い方: "},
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

TEST_F(CliTest, FailureHasStatusTwo) {
  // An event whose name line is its brace: the scan cannot go on.
  rumitaku::test::writeBytes(folder / "bad.snr",
                             "ConditionalEvent {\r\n{\r\nCondition {\r\nLogic\r\n");
  const Result result = run("bad.snr");
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.err.starts_with("想定外エラー。残念。\n")) << result.err;
  EXPECT_EQ(folder.listing(), "a.snr bad.snr");
}

// Files of 4 GiB less one byte and more are refused before they are read,
// whatever their line ends (sparse files: nothing of them is on the disk).
struct TooLargeRow {
  const char* name;
  std::string_view start;
  std::uintmax_t size;
};

const TooLargeRow kTooLargeRows[] = {
    {"CrLfAtTheLimit", "ConditionalEvent {\r\n", 4294967295u},
    {"LfAtTheLimit", "ConditionalEvent {\n", 4294967295u},
    {"CrAtTheLimit", "ConditionalEvent {\r", 4294967295u},
    {"LfAbove4GiB", "ConditionalEvent {\n", 4300000000u},
};

class CliTooLargeTest : public CliTest, public ::testing::WithParamInterface<TooLargeRow> {};

// Address space for the programs this process starts, too little to read
// such a file whole (not under the address sanitizer, which reserves more).
class AddressSpaceAtMost {
 public:
  explicit AddressSpaceAtMost(rlim_t bytes) {
#if !defined(__SANITIZE_ADDRESS__)
    ::getrlimit(RLIMIT_AS, &before_);
    rlimit limited = before_;
    limited.rlim_cur = std::min(bytes, before_.rlim_max);
    ::setrlimit(RLIMIT_AS, &limited);
#else
    (void)bytes;
#endif
  }
  ~AddressSpaceAtMost() {
#if !defined(__SANITIZE_ADDRESS__)
    ::setrlimit(RLIMIT_AS, &before_);
#endif
  }
  AddressSpaceAtMost(const AddressSpaceAtMost&) = delete;
  AddressSpaceAtMost& operator=(const AddressSpaceAtMost&) = delete;

 private:
  rlimit before_{};
};

TEST_P(CliTooLargeTest, IsRefusedUnreadWithTheSizeLimit) {
  const std::filesystem::path big = folder / "big.snr";
  rumitaku::test::writeBytes(big, std::string(GetParam().start));
  std::filesystem::resize_file(big, GetParam().size);
  const AddressSpaceAtMost limit(rlim_t{2} << 30);
  const Result result = run("big.snr");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "想定外エラー。残念。\n"
            "シナリオファイルが大きすぎるため（4 GiB 以上）、処理できません。\n");
  EXPECT_EQ(folder.listing(), "a.snr big.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, CliTooLargeTest, ::testing::ValuesIn(kTooLargeRows),
                         rumitaku::test::RowName());

// A refusal is a warning: what is wrong on its first line, the reason on the
// next, and the status of a warning.
TEST_F(CliTest, Utf8FileIsRefusedWithTheHintToSaveItAsShiftJis) {
  rumitaku::test::writeBytes(
      folder / "utf8.snr",
      "Scenario {\r\n\tTitle\t: \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\r\n}\r\n");
  const Result result = run("utf8.snr");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(
      result.err,
      "シナリオファイルの2行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
      "0x86 0xE3）があります。\n"
      "このファイルはUTF-8で保存されているようです。シフトJIS（コードページ932）で保存し直して"
      "ください。\n");
  EXPECT_EQ(folder.listing(), "a.snr utf8.snr");
}

TEST_F(CliTest, HelpAndVersionGoToStdout) {
  const Result help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("使い方: rumitaku-cli")) << help.out;
  const Result version = run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("rumitaku-cli ")) << version.out;
}

}  // namespace
}  // namespace rumitaku::cli::test
