// What a console asks for: the scenario's bytes without a file, the result
// handed over instead of written, and checking only.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "renumber/run.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace rumitaku {
namespace {

using test::TempFolder;

constexpr std::string_view kScenario =
    "ConditionalEvent {\r\n"
    "\tE1 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : E2\r\n\t\t}\r\n\t}\r\n"
    "\tE2 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";
// Serves both as the expected result from start 1 and as an input that is already numbered. It has
// to end in \r\n for the second use: a run ends the last line with a line break, so without one
// the result would differ from the file.
constexpr std::string_view kFromOne =
    "ConditionalEvent {\r\n"
    "\tCE_0001 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : "
    "CE_0002\r\n\t\t}\r\n\t}\r\n"
    "\tCE_0002 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

TEST(RunRequest, TheBytesGoToTheSinkAndNoFileIsReadOrWritten) {
  TempFolder folder;
  std::string sunk;
  // Nothing creates none.snr, so success shows that the run took scenarioBytes and did not look
  // for the path.
  RenumberRequest request{.startNumberText = u"1",
                          .scenarioPath = folder / "none.snr",
                          .replaceSubroutines = false,
                          .destination = ToSink{[&sunk](std::string_view bytes) { sunk += bytes; }},
                          .scenarioBytes = std::string(kScenario)};
  test::RecordingNotifier notifier;
  EXPECT_EQ(runRenumber(request, notifier), RunOutcome::Succeeded);
  EXPECT_EQ(sunk, kFromOne);
  // With a sink, success shows no message box; the report still arrives and carries the summary.
  EXPECT_TRUE(notifier.messages.empty());
  ASSERT_TRUE(notifier.report);
  EXPECT_FALSE(notifier.report->newFile);
  EXPECT_EQ(notifier.report->summary.firstId, u"CE_0001");
  EXPECT_EQ(folder.listing(), "");
}

// A large scenario's new file is made of several pieces: the sink takes them
// in order, in blocks none of which is the whole file joined, and they add up
// to the file a run beside the scenario writes.
TEST(RunRequest, ALargeResultGoesToTheSinkInBlocksThatMakeTheFile) {
  TempFolder folder;
  std::string scenario;
  // The filler gives each event 390 bytes, so 9000 events make about 3.5 million, above the 3 MiB
  // asserted below.
  const std::string message = "\t\t\tMessage : " + std::string(300, 'x') + "\r\n";
  for (int e = 0; e < 9000; ++e) {
    // The names run from EV_100000 to EV_108999, equally long and distinct, so none can lie inside
    // another. Names that overlap would make the run reject the scenario.
    const std::string name = "EV_" + std::to_string(100000 + e);
    // Each event refers to the next, and the modulo leads the last one, e = 8999, back to
    // EV_100000.
    const std::string next = "EV_" + std::to_string(100000 + (e + 1) % 9000);
    scenario += "\t" + name + " {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n" + message +
                "\t\t\tNext : " + next + "\r\n\t\t}\r\n\t}\r\n";
  }
  scenario = "ConditionalEvent {\r\n" + scenario + "}\r\n";
  ASSERT_GT(scenario.size(), std::size_t{3} << 20);
  test::writeBytes(folder / "a.snr", scenario);
  test::RecordingNotifier written;
  // The run to a file comes first and supplies the bytes to compare with. From start 1 the last
  // number is 9000, within the limit of 9999.
  ASSERT_EQ(runRenumber({.startNumberText = u"1", .scenarioPath = folder / "a.snr"}, written),
            RunOutcome::Succeeded);

  std::string sunk;
  std::size_t blocks = 0;
  std::size_t largest = 0;
  RenumberRequest request{.startNumberText = u"1",
                          .scenarioPath = {},
                          .replaceSubroutines = false,
                          .destination = ToSink{[&](std::string_view bytes) {
                            // Appending in the order of arrival makes the comparison below fail
                            // for a block that is missing, repeated or out of place.
                            sunk += bytes;
                            ++blocks;
                            largest = std::max(largest, bytes.size());
                          }},
                          .scenarioBytes = scenario};
  test::RecordingNotifier notifier;
  EXPECT_EQ(runRenumber(request, notifier), RunOutcome::Succeeded);
  // A plain == inside EXPECT_TRUE keeps a mismatch from printing megabytes of text.
  EXPECT_TRUE(sunk == test::readBytes(folder / "a_rnm.snr"));
  EXPECT_GT(blocks, 1u);
  // Catches what the count alone would miss, such as one empty block followed by the whole file.
  EXPECT_LT(largest, sunk.size());
}

struct CheckRow {
  const char* name;
  std::string_view scenario;
  std::u16string start;
  bool unchanged;
};

// In the last row the input holds CE_0001 and CE_0002, but start 2 asks for CE_0002 and CE_0003,
// so the result is not the file.
const CheckRow kCheckRows[] = {
    {"NotNumbered", kScenario, u"1", false},
    {"Numbered", kFromOne, u"1", true},
    {"NumberedFromAnotherStart", kFromOne, u"2", false},
};

class CheckOnlyTest : public ::testing::TestWithParam<CheckRow> {};

TEST_P(CheckOnlyTest, TellsWhetherTheResultIsTheFileAndWritesNothing) {
  TempFolder folder;
  test::writeBytes(folder / "a.snr", GetParam().scenario);
  test::RecordingNotifier notifier;
  const RenumberRequest request{.startNumberText = GetParam().start,
                                .scenarioPath = folder / "a.snr",
                                .replaceSubroutines = false,
                                .destination = CheckOnly{}};
  EXPECT_EQ(runRenumber(request, notifier), RunOutcome::Succeeded);
  ASSERT_TRUE(notifier.report);
  // Both answers come with the outcome Succeeded; a caller has to read this flag to tell them
  // apart.
  EXPECT_EQ(notifier.report->summary.unchanged, GetParam().unchanged);
  EXPECT_TRUE(notifier.messages.empty());
  EXPECT_EQ(folder.listing(), "a.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckOnlyTest, ::testing::ValuesIn(kCheckRows), test::RowName());

}  // namespace
}  // namespace rumitaku
