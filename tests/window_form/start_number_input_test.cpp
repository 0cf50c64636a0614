// What the number field takes of what is typed, committed or pasted.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "window/form/start_number_input.h"

namespace rumitaku::form {
namespace {

TEST(StartNumberInput, FullWidthDigitsBecomePlainAndControlCharactersGo) {
  struct Case {
    std::u16string typed;
    std::u16string taken;
  };
  const Case cases[] = {
      {u"１２３４", u"1234"},
      {u"０９", u"09"},
      {u"5\t6", u"56"},
      {u"12\r\n34", u"1234"},
      {std::u16string{u'\0', u'7', u'\u001F', u'\u007F', u'\u0085', u'8'}, u"78"},
      // Only the digits are made plain: the run judges everything else as typed.
      {u"ab-９ x", u"ab-9 x"},
      {u"１２\u3000", u"12\u3000"},
      {u"Ａ／", u"Ａ／"},
      {u"", u""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(startNumberInput(cases[i].typed), cases[i].taken) << "case " << i;
  }
}

}  // namespace
}  // namespace rumitaku::form
