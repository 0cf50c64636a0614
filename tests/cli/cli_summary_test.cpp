// The line after each run that tells what it did: counts, the first and last
// new ID, the kept subroutines, and why nothing was found.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_process.h"
#include "tests/support/row_name.h"

namespace rumitaku::cli::test {
namespace {

using rumitaku::test::writeBytes;

constexpr std::string_view kSuccess =
    "条件イベントIDを整列させたファイルを生成しました。\n新しいファイルは s_rnm.snr です。\n";

// Open and Close around a subroutine that already bears CE_0001, so that
// Close gets CE_0002: the last ID is not the first plus the count.
constexpr std::string_view kWithSubroutine =
    "ConditionalEvent {\r\n"
    "\tOpen {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : Close\r\n\t\t}\r\n\t}\r\n"
    "\tCE_0001 {\r\n\t\tSubRoutine\t: YES\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n"
    "\t}\r\n"
    "\tClose {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

constexpr std::string_view kOnlySubroutine =
    "ConditionalEvent {\r\n"
    "\tCE_0001 {\r\n\t\tSubRoutine\t: YES\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n"
    "\t}\r\n"
    "}\r\n";

constexpr std::string_view kNoSection = "Scenario {\r\n\tTitle : x\r\n}\r\n";

// As a Linux tool or a checkout may leave it: read at LF, with no note.
std::string lfOnly(std::string_view scenario) {
  std::string text(scenario);
  std::erase(text, '\r');
  return text;
}

struct SummaryRow {
  const char* name;
  std::string scenario;
  std::string options;
  std::string out;
  std::string err;
};

const SummaryRow kSummaryRows[] = {
    {"Renumbered", std::string(kWithSubroutine), "",
     std::string(kSuccess) +
         "条件イベント 2 個を CE_0000〜CE_0002 に振り直しました（名前をそのまま残したサブルーチン "
         "1 個）。\n",
     ""},
    {"SubroutinesIncluded", std::string(kWithSubroutine), "--include-subroutines --start 5",
     std::string(kSuccess) +
         "条件イベント 3 個を CE_0005〜CE_0007 に振り直しました（名前をそのまま残したサブルーチン "
         "0 個）。\n",
     ""},
    {"OnlyAKeptSubroutine", std::string(kOnlySubroutine), "",
     std::string(kSuccess) +
         "振り直す条件イベントはなく、IDは変わっていません（名前をそのまま残したサブルーチン 1 "
         "個）。\n",
     ""},
    {"NoneFound", std::string(kNoSection), "",
     std::string(kSuccess) + "条件イベントが見つからなかったため、IDは1つも変わっていません。\n",
     ""},
    {"LfOnlyLines", lfOnly(kNoSection), "",
     std::string(kSuccess) + "条件イベントが見つからなかったため、IDは1つも変わっていません。\n",
     ""},
    {"LfOnlyLinesWithEvents", lfOnly(kWithSubroutine), "",
     std::string(kSuccess) +
         "条件イベント 2 個を CE_0000〜CE_0002 に振り直しました（名前をそのまま残したサブルーチン "
         "1 個）。\n",
     ""},
    // stdout keeps the two columns for scripts; the counts go to stderr.
    {"DryRun", std::string(kWithSubroutine), "--dry-run",
     "Open\tCE_0000\t1 か所：行 2\nClose\tCE_0002\t2 か所：行 6, 16\n",
     "条件イベント 2 個を CE_0000〜CE_0002 に振り直します（名前をそのまま残したサブルーチン 1 "
     "個）。\n"},
    {"DryRunNoneFound", std::string(kNoSection), "--dry-run", "",
     "条件イベントが見つからないため、IDは1つも変わりません。\n"},
    {"DryRunLfOnly", lfOnly(kWithSubroutine), "--dry-run",
     "Open\tCE_0000\t1 か所：行 2\nClose\tCE_0002\t2 か所：行 6, 16\n",
     "条件イベント 2 個を CE_0000〜CE_0002 に振り直します（名前をそのまま残したサブルーチン 1 "
     "個）。\n"},
};

class SummaryTest : public CliTest, public ::testing::WithParamInterface<SummaryRow> {};

TEST_P(SummaryTest, TellsWhatTheRunDid) {
  writeBytes(folder / "s.snr", GetParam().scenario);
  const Result result = run(GetParam().options + " s.snr");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Rows, SummaryTest, ::testing::ValuesIn(kSummaryRows),
                         rumitaku::test::RowName());

}  // namespace
}  // namespace rumitaku::cli::test
