// What a console asks for: the scenario's bytes without a file, the result
// handed over instead of written, and checking only.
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

constexpr std::string_view kScenario =
    "ConditionalEvent {\r\n"
    "\tE1 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : E2\r\n\t\t}\r\n\t}\r\n"
    "\tE2 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";
constexpr std::string_view kFromOne =
    "ConditionalEvent {\r\n"
    "\tCE_0001 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : "
    "CE_0002\r\n\t\t}\r\n\t}\r\n"
    "\tCE_0002 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

TEST(RunRequest, TheBytesGoToTheSinkAndNoFileIsReadOrWritten) {
  TempFolder folder;
  std::string sunk;
  RenumberRequest request{.startNumberText = u"1",
                          .scenarioPath = folder / "none.snr",
                          .replaceSubroutines = false,
                          .destination = ToSink{[&sunk](std::string_view bytes) { sunk += bytes; }},
                          .scenarioBytes = std::string(kScenario)};
  test::RecordingNotifier notifier;
  EXPECT_EQ(runRenumber(request, notifier), RunOutcome::Succeeded);
  EXPECT_EQ(sunk, kFromOne);
  EXPECT_TRUE(notifier.messages.empty());
  ASSERT_TRUE(notifier.report);
  EXPECT_FALSE(notifier.report->newFile);
  EXPECT_EQ(notifier.report->summary.firstId, u"CE_0001");
  EXPECT_EQ(folder.listing(), "");
}

struct CheckRow {
  const char* name;
  std::string_view scenario;
  std::u16string start;
  bool unchanged;
};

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
  EXPECT_EQ(notifier.report->summary.unchanged, GetParam().unchanged);
  EXPECT_TRUE(notifier.messages.empty());
  EXPECT_EQ(folder.listing(), "a.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckOnlyTest, ::testing::ValuesIn(kCheckRows), test::RowName());

}  // namespace
}  // namespace rumitaku
