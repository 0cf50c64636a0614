#include "cli/options.h"

#include <gtest/gtest.h>

#include "tests/support/row_name.h"

namespace rumitaku::cli {
namespace {

using Args = std::vector<std::filesystem::path>;

struct RequestRow {
  const char* name;
  Args args;
  std::u16string_view start;
  bool replaceSubroutines;
  bool dryRun;
  std::filesystem::path file;
};

const RequestRow kRequestRows[] = {
    {"FileOnly", {"a.snr"}, u"0000", false, false, "a.snr"},
    {"AllOptions",
     {"--start", "12", "--include-subroutines", "--dry-run", "a.snr"},
     u"12",
     true,
     true,
     "a.snr"},
    {"StartWithEquals", {"--start=-3", "a.snr"}, u"-3", false, false, "a.snr"},
    {"StartTakesAnyText", {"--start", "abc", "a.snr"}, u"abc", false, false, "a.snr"},
    {"OptionsAfterTheFile", {"a.snr", "--dry-run"}, u"0000", false, true, "a.snr"},
    {"DoubleDashEndsOptions", {"--", "--dry-run"}, u"0000", false, false, "--dry-run"},
    {"EmptyFileIsTheEmptyPath", {""}, u"0000", false, false, ""},
    {"JapaneseFile", {u8"夜の表.snr"}, u"0000", false, false, u8"夜の表.snr"},
};

class RequestTest : public ::testing::TestWithParam<RequestRow> {};

TEST_P(RequestTest, BuildsTheRequest) {
  const RequestRow& row = GetParam();
  const Command command = parseCommandLine(row.args);
  const auto* request = std::get_if<RenumberRequest>(&command);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->startNumberText, row.start);
  EXPECT_EQ(request->replaceSubroutines, row.replaceSubroutines);
  EXPECT_EQ(request->dryRun, row.dryRun);
  EXPECT_EQ(request->scenarioPath.native(), row.file.native());
}

INSTANTIATE_TEST_SUITE_P(Rows, RequestTest, ::testing::ValuesIn(kRequestRows),
                         rumitaku::test::RowName());

struct UsageRow {
  const char* name;
  Args args;
};

const UsageRow kUsageRows[] = {
    {"NoFile", {}},
    {"TwoFiles", {"a.snr", "b.snr"}},
    {"UnknownOption", {"--frobnicate", "a.snr"}},
    {"StartWithoutValue", {"a.snr", "--start"}},
};

class UsageTest : public ::testing::TestWithParam<UsageRow> {};

TEST_P(UsageTest, IsAUsageError) {
  EXPECT_TRUE(std::holds_alternative<UsageError>(parseCommandLine(GetParam().args)));
}

INSTANTIATE_TEST_SUITE_P(Rows, UsageTest, ::testing::ValuesIn(kUsageRows),
                         rumitaku::test::RowName());

TEST(Options, HelpAndVersionWinOverEverythingBeforeThem) {
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parseCommandLine({"a.snr", "--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parseCommandLine({"--version"})));
}

}  // namespace
}  // namespace rumitaku::cli
