/*
 * Checks how parseStartNumber turns typed text into a 32-bit number: the rows pair a text with the
 * value expected, and the last test covers texts whose number does not fit.
 */
#include "renumber/start_number.h"

#include <gtest/gtest.h>

#include "tests/support/row_name.h"

#include "tests/reference/failure.h"

namespace rumitaku {
namespace {

struct StartNumberRow {
  const char* name;
  std::u16string_view text;
  std::int32_t expected;
};

// Reading stops at the first character that cannot continue the number, so "1.5.9" reads as 1.5.
// Halves round to the even neighbour: 2.5 and 1.5 both give 2. Text with no digit to read gives 0
// rather than a failure.
const StartNumberRow kStartNumberRows[] = {
    {"WindowDefault", u"0000", 0},
    {"Empty", u"", 0},
    {"Letters", u"abc", 0},
    {"NegativeOne", u"-1", -1},
    {"TooLargeForTheRangeButInt32", u"10000", 10000},
    {"TrailingLetters", u"12ab", 12},
    {"NegativeHalfRoundsToZero", u"-0.5", 0},
    {"PointSixRoundsUp", u".6", 1},
    {"Exponent", u"1e3", 1000},
    {"UpperExponentWithSign", u"25E-1", 2},
    {"ExponentWithoutDigitsIsIgnored", u"7e", 7},
    {"HalfToEvenDown", u"2.5", 2},
    {"HalfToEvenUp", u"1.5", 2},
    {"HalfAtTheTop", u"9999.5", 10000},
    {"BlanksTabsLineFeedsAnywhere", u" 1\t2\n3 ", 123},
    {"SignThenBlank", u"- 5", -5},
    {"PlusSign", u"+42", 42},
    {"SecondPointStops", u"1.5.9", 2},
    {"FullWidthDigits", u"１２３", 123},
    {"FullWidthMixed", u"1２", 12},
    {"FullWidthEveryDigit", u"０１２３４５６７８９", 123456789},
    {"FullWidthNine", u"９", 9},
    {"LoneSign", u"-", 0},
    {"LonePoint", u".", 0},
    {"CarriageReturnStops", u"1\r2", 1},
    {"TinyExponentIsZero", u"5e-99999", 0},
    {"Int32Max", u"2147483647", 2147483647},
    {"Int32Min", u"-2147483648", -2147483647 - 1},
};

class StartNumberTest : public ::testing::TestWithParam<StartNumberRow> {};

TEST_P(StartNumberTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(parseStartNumber(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartNumberTest, ::testing::ValuesIn(kStartNumberRows),
                         test::RowName());

// Two of these lie just one beyond the limits that the Int32Max and Int32Min rows accept.
TEST(StartNumberOutOfRange, FailsBeyondTheInt32Range) {
  for (std::u16string_view text : {u"9e99", u"2147483648", u"-2147483649", u"1e999999"}) {
    EXPECT_THROW(parseStartNumber(text), ProblemError);
  }
}

}  // namespace
}  // namespace rumitaku
