/*
 * Checks how a list of arguments, without the program's name, becomes a command: a request to run,
 * a usage error, or help or version. Tables of rows drive the parameterized tests, each row going
 * through parseCommandLine once. The tests then pick the expected alternative out of the returned
 * variant and compare its contents. Refused start numbers have a table of their own, because their
 * message is built around the value. No files are created, so the paths are just names to be
 * compared.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include "tests/support/row_name.h"

namespace rumitaku::cli {
namespace {

using Args = std::vector<std::filesystem::path>;

// Where each scenario's result goes.
enum class To { NewFile, Sink, Plan, Check };

// Reduces the variant to a plain value that rows can hold and compare. Whatever is not one of the
// first three counts as Check, so a further alternative needs its own line before the last return.
To destinationOf(const Destination& destination) {
  if (std::holds_alternative<NewFileBeside>(destination)) return To::NewFile;
  if (std::holds_alternative<ToSink>(destination)) return To::Sink;
  if (std::holds_alternative<PlanOnly>(destination)) return To::Plan;
  return To::Check;
}

// Holds the arguments and everything expected of the request; rows without --start expect 0.
struct RequestRow {
  const char* name;
  Args args;
  std::int32_t start;
  bool includeSubroutines;
  To to;
  Args inputs;
};

// Start values are decimal and bounded by value, not by length: 0012 is 12, not octal 10, and a
// long run of zeros before 7 is still 7. A lone dash means the standard streams, but ./- or
// anything after -- is a file name. Japanese names are u8 literals, which a path reads as UTF-8
// whatever the code page.
const RequestRow kRequestRows[] = {
    {"FileOnly", {"a.snr"}, 0, false, To::NewFile, {"a.snr"}},
    {"AllOptions",
     {"--start", "12", "--include-subroutines", "--dry-run", "a.snr"},
     12,
     true,
     To::Plan,
     {"a.snr"}},
    {"StartWithEquals", {"--start=9999", "a.snr"}, 9999, false, To::NewFile, {"a.snr"}},
    {"LeadingZerosAreDecimal", {"--start", "0012", "a.snr"}, 12, false, To::NewFile, {"a.snr"}},
    {"ManyLeadingZeros", {"--start=000000000000000000000007", "a"}, 7, false, To::NewFile, {"a"}},
    {"StartZero", {"--start", "0", "a.snr"}, 0, false, To::NewFile, {"a.snr"}},
    {"LastStartWins", {"--start", "5", "--start=6", "a.snr"}, 6, false, To::NewFile, {"a.snr"}},
    {"OptionsAfterTheFile", {"a.snr", "--dry-run"}, 0, false, To::Plan, {"a.snr"}},
    {"SeveralInputsInOrder",
     {"b.snr", "--start", "3", "a.snr", "dir"},
     3,
     false,
     To::NewFile,
     {"b.snr", "a.snr", "dir"}},
    {"TheSameFileTwice", {"a.snr", "a.snr"}, 0, false, To::NewFile, {"a.snr", "a.snr"}},
    {"DoubleDashEndsOptions",
     {"--", "--dry-run", "-x"},
     0,
     false,
     To::NewFile,
     {"--dry-run", "-x"}},
    {"LoneDashIsTheStandardStreams", {"-"}, 0, false, To::Sink, {"-"}},
    {"PlanOfTheStandardStreams", {"--dry-run", "-"}, 0, false, To::Plan, {"-"}},
    {"CheckOfTheStandardStreams", {"-", "--check"}, 0, false, To::Check, {"-"}},
    {"CheckOfFiles", {"--check", "a.snr", "b.snr"}, 0, false, To::Check, {"a.snr", "b.snr"}},
    {"AFileNamedDashGoesWithItsFolder", {"./-"}, 0, false, To::NewFile, {"./-"}},
    {"EmptyFileIsTheEmptyPath", {""}, 0, false, To::NewFile, {""}},
    {"JapaneseFile", {u8"夜の表.snr"}, 0, false, To::NewFile, {u8"夜の表.snr"}},
};

class RequestTest : public ::testing::TestWithParam<RequestRow> {};

TEST_P(RequestTest, BuildsTheRequest) {
  const RequestRow& row = GetParam();
  const Command command = parseCommandLine(row.args);
  // Null when the arguments were refused; the assertion then ends the test before the pointer is
  // used.
  const auto* run = std::get_if<RunInputs>(&command);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->options.startNumber, row.start);
  EXPECT_EQ(run->options.includeSubroutines, row.includeSubroutines);
  EXPECT_EQ(destinationOf(run->options.destination), row.to);
  // Order and repeats count: a file given twice is expected twice, and nothing is sorted.
  EXPECT_EQ(run->inputs, row.inputs);
}

INSTANTIATE_TEST_SUITE_P(Rows, RequestTest, ::testing::ValuesIn(kRequestRows),
                         rumitaku::test::RowName());

struct UsageRow {
  const char* name;
  Args args;
  std::u16string_view reason;  // the whole reason shown
};

// Shared by two rows: the standard input beside a file, and the standard input given twice.
constexpr std::u16string_view kStandardStreamsAlone =
    u"標準入力（-）は、ほかのファイルやフォルダーと一緒には指定できません。";
constexpr std::u16string_view kNoStart =
    u"--start のあとに開始番号（0から9999）を指定してください。";

// Puts the value into the full message, so the rows list just the value as it is shown, with
// unprintable characters already spelled out.
std::u16string refused(std::u16string_view value) {
  return u"--start の値「" + std::u16string(value) +
         u"」は使えません。開始番号は0から9999までの数字だけで指定してください。";
}

// The rows with raw bytes are left out on Windows, where a path holds UTF-16. Elsewhere a byte
// that fits no encoding is shown as an escape, while the Shift_JIS bytes are shown as the letter
// they encode.
const UsageRow kUsageRows[] = {
    {"NoFile", {}, u"シナリオファイルかフォルダーを指定してください。"},
    {"OnlyOptions", {"--dry-run"}, u"シナリオファイルかフォルダーを指定してください。"},
    {"UnknownOption", {"--frobnicate", "a.snr"}, u"不明なオプションです: --frobnicate"},
    {"StartWithoutValue", {"a.snr", "--start"}, kNoStart},
    {"StandardStreamsWithAFile", {"-", "a.snr"}, kStandardStreamsAlone},
    {"StandardStreamsTwice", {"-", "-"}, kStandardStreamsAlone},
    {"CheckAndDryRun",
     {"--check", "--dry-run", "a.snr"},
     u"--dry-run と --check は一緒には指定できません。"},
#ifndef _WIN32
    // Not UTF-8, yet an option all the same, shown as names are.
    {"UnknownOptionNotUtf8", {"--dry\xffrun", "a.snr"}, u"不明なオプションです: --dry\\xffrun"},
    {"UnknownOptionInShiftJis", {"-\x83\x65", "a.snr"}, u"不明なオプションです: -テ"},
#endif
};

class UsageTest : public ::testing::TestWithParam<UsageRow> {};

TEST_P(UsageTest, IsAUsageError) {
  const Command command = parseCommandLine(GetParam().args);
  const auto* error = std::get_if<UsageError>(&command);
  ASSERT_NE(error, nullptr);
  // The whole text is compared, so a change of wording has to be made here too.
  EXPECT_EQ(error->reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Rows, UsageTest, ::testing::ValuesIn(kUsageRows),
                         rumitaku::test::RowName());

// The argument and the value shown differ where the value has control characters: a real escape
// character goes in, and the message has a backslash and x1b, which a terminal does not act on.
struct RefusedStartRow {
  const char* name;
  Args args;
  std::u16string_view value;  // as the message names it
};

// Each of these was once read as some number and renumbered without a word.
const RefusedStartRow kRefusedStartRows[] = {
    {"OptionInItsPlace", {"--start", "--dry-run", "a.snr"}, u"--dry-run"},
    {"TrailingLetter", {"--start", "12a", "a.snr"}, u"12a"},
    {"Letters", {"--start", "abc", "a.snr"}, u"abc"},
    {"Hexadecimal", {"--start", "0x10", "a.snr"}, u"0x10"},
    {"ThousandsSeparator", {"--start", "1,000", "a.snr"}, u"1,000"},
    {"Fraction", {"--start", "2.5", "a.snr"}, u"2.5"},
    {"Exponent", {"--start", "1e3", "a.snr"}, u"1e3"},
    {"Negative", {"--start", "-1", "a.snr"}, u"-1"},
    {"Plus", {"--start", "+5", "a.snr"}, u"+5"},
    {"AboveTheRange", {"--start", "10000", "a.snr"}, u"10000"},
    {"FarAboveTheRange", {"--start", "99999999999999999999", "a.snr"}, u"99999999999999999999"},
    {"Blank", {"--start", " 5", "a.snr"}, u" 5"},
    {"Empty", {"--start", "", "a.snr"}, u""},
    {"EmptyAfterEquals", {"--start=", "a.snr"}, u""},
    {"RefusedAfterEquals", {"--start=-3", "a.snr"}, u"-3"},
    {"FullWidthDigits", {"--start", u8"１２", "a.snr"}, u"１２"},
    {"EscapeInTheValue", {"--start", "1\x1b]0;x\x07", "a.snr"}, u"1\\x1b]0;x\\x07"},
    {"NewlineAfterEquals", {"--start=1\n2", "a.snr"}, u"1\\n2"},
#ifndef _WIN32
    {"NotUtf8AfterEquals", {"--start=\xff", "a.snr"}, u"\\xff"},
    {"NotUtf8Value", {"--start", "1\xff", "a.snr"}, u"1\\xff"},
    {"ShiftJisDigitAfterEquals", {"--start=\x82\x50", "a.snr"}, u"１"},
#endif
};

class RefusedStartTest : public ::testing::TestWithParam<RefusedStartRow> {};

// Whatever follows --start is taken as its value, even if it looks like an option: in --start
// --dry-run a.snr the refused value is --dry-run. The range ends at 9999, so 10000 is the first
// number too high, and signs, blanks and full-width digits are refused rather than skipped or
// converted.
TEST_P(RefusedStartTest, NamesTheValueAndTheRange) {
  const Command command = parseCommandLine(GetParam().args);
  const auto* error = std::get_if<UsageError>(&command);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->reason, refused(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedStartTest, ::testing::ValuesIn(kRefusedStartRows),
                         rumitaku::test::RowName());

TEST(Options, HelpAndVersionWinOverEverythingBeforeThem) {
  // The file before --help would make a valid request by itself, yet help is what comes back.
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parseCommandLine({"a.snr", "--help"})));
  // Without a file, --version is still accepted, where --dry-run alone is a usage error.
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parseCommandLine({"--version"})));
}

}  // namespace
}  // namespace rumitaku::cli
