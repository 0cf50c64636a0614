// The request fields a console uses: a checked start number, the scenario's
// bytes without a file, a place for the result, and checking only.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "renumber/run.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace rumitaku {
namespace {

using test::TempFolder;

// E1 points at E2 through its Next line, so a run has to rewrite that reference as well as the two
// headings.
constexpr std::string_view kScenario =
    "ConditionalEvent {\r\n"
    "\tE1 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : E2\r\n\t\t}\r\n\t}\r\n"
    "\tE2 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";
// What kScenario becomes from start 1: E1 turns into CE_0001 and E2 into CE_0002, in the Next line
// too. It also serves below as input that is already numbered.
constexpr std::string_view kFromOne =
    "ConditionalEvent {\r\n"
    "\tCE_0001 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : "
    "CE_0002\r\n\t\t}\r\n\t}\r\n"
    "\tCE_0002 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

class SummaryNotifier : public test::RecordingNotifier {
 public:
  void showSummary(const RunSummary& shown) override { summary = shown; }
  // Stays empty until a summary is shown, so a test asserts that it holds one before reading
  // through it.
  std::optional<RunSummary> summary;
};

TEST(RunRequest, TheBytesGoToTheSinkAndNoFileIsReadOrWritten) {
  TempFolder folder;
  std::string sunk;
  // The text is no number and none.snr is never created, so the run can succeed only by taking
  // startNumber and scenarioBytes in their place.
  RenumberRequest request{.startNumberText = u"not read",
                          .scenarioPath = folder / "none.snr",
                          .startNumber = 1,
                          .scenarioBytes = std::string(kScenario),
                          .resultSink = [&sunk](std::string_view bytes) { sunk += bytes; }};
  SummaryNotifier notifier;
  EXPECT_EQ(runRenumber(request, notifier), RunOutcome::Succeeded);
  EXPECT_EQ(sunk, kFromOne);
  EXPECT_TRUE(notifier.messages.empty());
  ASSERT_TRUE(notifier.summary);
  EXPECT_EQ(notifier.summary->firstId, u"CE_0001");
  EXPECT_EQ(folder.listing(), "");
}

struct CheckRow {
  const char* name;
  std::string_view scenario;
  std::int32_t start;
  bool unchanged;
};

// In the last row CE_0001 and CE_0002 would become CE_0002 and CE_0003, so a file already numbered
// still counts as changed when the start differs.
const CheckRow kCheckRows[] = {
    {"NotNumbered", kScenario, 1, false},
    {"Numbered", kFromOne, 1, true},
    {"NumberedFromAnotherStart", kFromOne, 2, false},
};

class CheckOnlyTest : public ::testing::TestWithParam<CheckRow> {};

TEST_P(CheckOnlyTest, TellsWhetherTheResultIsTheFileAndWritesNothing) {
  TempFolder folder;
  test::writeBytes(folder / "a.snr", GetParam().scenario);
  SummaryNotifier notifier;
  const RenumberRequest request{.startNumberText = u"",
                                .scenarioPath = folder / "a.snr",
                                .startNumber = GetParam().start,
                                .checkOnly = true};
  EXPECT_EQ(runRenumber(request, notifier), RunOutcome::Succeeded);
  ASSERT_TRUE(notifier.summary);
  EXPECT_EQ(notifier.summary->unchanged, GetParam().unchanged);
  EXPECT_TRUE(notifier.messages.empty());
  // Even where the result differs from the file, no a_rnm.snr or temporary may stand beside the
  // scenario.
  EXPECT_EQ(folder.listing(), "a.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckOnlyTest, ::testing::ValuesIn(kCheckRows), test::RowName());

}  // namespace
}  // namespace rumitaku
