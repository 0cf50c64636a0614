// Names as messages show them: whatever would act on a terminal or break a
// line is written as an escape (\t, \n, \r, \xHH below U+0080, \uHHHH above),
// so that a message stays one line and the terminal only shows it; every
// other character, kana among them, is shown as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "renumber/messages.h"
#include "tests/support/row_name.h"

namespace rumitaku {
namespace {

struct ShownNameRow {
  const char* name;
  std::u16string_view file;  // the name as the system holds it, in UTF-16
  std::u16string_view shown;
};

const ShownNameRow kShownNameRows[] = {
    {"Escape", u"a\x1b[31mb.snr", u"a\\x1b[31mb.snr"},
    {"TitleSequence", u"\x1b]0;owned\x07.snr", u"\\x1b]0;owned\\x07.snr"},
    {"CarriageReturn", u"real\rfake.snr", u"real\\rfake.snr"},
    {"LineFeed", u"a\nb.snr", u"a\\nb.snr"},
    {"Tab", u"a\tb.snr", u"a\\tb.snr"},
    {"FirstAndLastC0", u"\x01x\x1f.snr", u"\\x01x\\x1f.snr"},
    {"Backspace", u"ab\b\bc.snr", u"ab\\x08\\x08c.snr"},
    {"Delete", u"a\x7f.snr", u"a\\x7f.snr"},
    {"FirstC1", u"a\u0080.snr", u"a\\u0080.snr"},
    {"NextLine", u"a\u0085b.snr", u"a\\u0085b.snr"},
    {"ControlSequenceIntroducer", u"a\u009b2Jb.snr", u"a\\u009b2Jb.snr"},
    {"LastC1", u"a\u009f.snr", u"a\\u009f.snr"},
    {"NoBreakSpaceIsAPrintableCharacter", u"a\u00a0b.snr", u"a\u00a0b.snr"},
    {"LineSeparator", u"a\u2028b.snr", u"a\\u2028b.snr"},
    {"ParagraphSeparator", u"a\u2029b.snr", u"a\\u2029b.snr"},
    {"RightToLeftOverride", u"a\u202eflm.snr", u"a\\u202eflm.snr"},
    {"LeftToRightEmbedding", u"a\u202ab.snr", u"a\\u202ab.snr"},
    {"FirstIsolate", u"a\u2066b.snr", u"a\\u2066b.snr"},
    {"PopIsolate", u"a\u2069b.snr", u"a\\u2069b.snr"},
    {"ZeroWidthJoinerIsNoControl", u"a\u200db.snr", u"a\u200db.snr"},
    {"KanaAndKanji", u"夜の表通り_ルミタク.snr", u"夜の表通り_ルミタク.snr"},
    {"FullWidthAndHalfWidth", u"ＡＢｱﾝ.snr", u"ＡＢｱﾝ.snr"},
    {"CharacterBeyondTheBasicPlane", u"a\U0001F600b.snr", u"a\U0001F600b.snr"},
    {"PrintableAscii", u"a b~!#$%&'()+,;=@[]^_`{}.snr", u"a b~!#$%&'()+,;=@[]^_`{}.snr"},
};

class ShownName : public ::testing::TestWithParam<ShownNameRow> {};

TEST_P(ShownName, EscapesWhatWouldActOnTheTerminal) {
  EXPECT_EQ(displayPath(std::filesystem::path(std::u16string(GetParam().file))), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, ShownName, ::testing::ValuesIn(kShownNameRows), test::RowName());

// A line stays one line in every message that names a file.
TEST(ShownNameInAMessage, KeepsItsLines) {
  const std::filesystem::path scenario(std::u16string(u"dir/x\n\r\x1b.snr"));
  EXPECT_EQ(scenarioNotOrdinary(scenario),
            u"シナリオファイル「dir/x\\n\\r\\x1b.snr」は通常のファイルではありません。\r\n"
            u"名前付きパイプやデバイスは読み込めません。通常のファイルを指定してください。");
  EXPECT_EQ(successMessage(scenario),
            u"条件イベントIDを整列させたファイルを生成しました。\r\n"
            u"新しいファイルは dir/x\\n\\r\\x1b.snr です。");
}

#if defined(_WIN32)
// A name Windows holds with a lone surrogate, which no character stands for.
TEST(ShownNameOnWindows, EscapesALoneSurrogate) {
  EXPECT_EQ(displayPath(std::filesystem::path(std::wstring(L"a\xD800"
                                                           L"b.snr"))),
            u"a\\ud800b.snr");
  EXPECT_EQ(displayPath(std::filesystem::path(std::wstring(L"a\xDC00"))), u"a\\udc00");
}
#endif

}  // namespace
}  // namespace rumitaku
