// Long message lines broken at path separators, so a box stays on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/row_name.h"
#include "window/form/message_lines.h"

namespace rumitaku::form {
namespace {

// Checks how brokenAtPathSeparators puts CR LF into long text. longPath supplies a path far over
// the limit, linesOf splits a result at each CR LF, and joined glues the pieces together without
// line ends, so a test can tell whether a character was lost or added. The tests cover both
// separators, text that has to come back unchanged, and messages that already hold line ends.
std::vector<std::u16string> linesOf(const std::u16string& text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(u"\r\n", start);
    // When no line end is left, end is npos and the count becomes huge, which substr cuts to the
    // rest of the text. Empty text therefore gives one empty line.
    lines.push_back(text.substr(start, end - start));
    if (end == std::u16string::npos) return lines;
    start = end + 2;
  }
}

std::u16string joined(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const auto& line : lines) text += line;
  return text;
}

// A Windows path of 336 characters, as a message names it.
std::u16string longPath() {
  std::u16string path = u"C:\\Users\\利用者";
  while (path.size() < 320) path += u"\\とても長いフォルダの名前";
  // The loop overshoots: 12 characters plus 24 folders of 13 make 324, and the cut to 320 ends
  // inside a folder name.
  return path.substr(0, 320) + u"\\scene_rnm.snr";
}

TEST(MessageLines, LongPathIsBrokenAfterSeparatorsWithinTheLineLength) {
  for (const std::u16string separator : {u"\\", u"/"}) {
    std::u16string path = longPath();
    if (separator == u"/") std::replace(path.begin(), path.end(), u'\\', u'/');
    const std::u16string head = u"新しいファイルは ";
    const std::u16string text = head + path + u" です。";
    const auto lines = linesOf(brokenAtPathSeparators(text));
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(joined(lines), text) << "only line ends are added";
    // The last line is left out, as it ends with the tail of the sentence and not with a
    // separator.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), kMessageLineLength) << "line " << i;
      EXPECT_EQ(lines[i].substr(lines[i].size() - 1), separator) << "line " << i;
    }
    EXPECT_EQ(lines.front().substr(0, head.size()), head);
  }
}

TEST(MessageLines, WhatFitsOrHasNoSeparatorStaysAsItIs) {
  const std::u16string fits = u"新しいファイルは C:\\data\\scene_rnm.snr です。";
  const std::u16string sentence(kMessageLineLength + 20, u'長');
  const std::u16string component = u"C:\\" + std::u16string(kMessageLineLength + 5, u'x');
  for (const std::u16string& text :
       {fits, sentence, std::u16string(u"一行目\r\n") + fits + u"\r\n", std::u16string()}) {
    EXPECT_EQ(brokenAtPathSeparators(text), text);
  }
  // The name after the last separator is never cut, however long it is.
  EXPECT_EQ(brokenAtPathSeparators(component), u"C:\\\r\n" + component.substr(3));
}

TEST(MessageLines, EachLineOfASeveralLineMessageIsBrokenOnItsOwn) {
  const std::u16string path = longPath();
  const std::u16string text = u"想定外エラー。残念。\r\n" + path + u"\r\n理由";
  const auto lines = linesOf(brokenAtPathSeparators(text));
  EXPECT_EQ(lines.front(), u"想定外エラー。残念。");
  EXPECT_EQ(lines.back(), u"理由");
  for (const auto& line : lines) EXPECT_LE(line.size(), kMessageLineLength);
}

// Each character one unit wide, as the fake box measures.
bool fitsIn(std::size_t width, std::u16string_view line) { return line.size() <= width; }

struct FitRow {
  const char* name;
  std::u16string text;
  std::vector<std::u16string> paths;
  std::size_t width;
  std::u16string expected;
};

const FitRow kFitRows[] = {
    {"WhatFitsStays",
     u"新しいファイルは /home/a/第一話_rnm.snr です。",
     {u"/home/a/第一話_rnm.snr"},
     40,
     u"新しいファイルは /home/a/第一話_rnm.snr です。"},
    // A path starts a line of its own where the line cannot hold it, and is
    // broken at the last separator whose part fits: never inside the file's name.
    {"PathAtItsLastSeparatorThatFits",
     u"新しいファイルは /home/user/ヨルマキ/シナリオ/第一話_rnm.snr です。",
     {u"/home/user/ヨルマキ/シナリオ/第一話_rnm.snr"},
     29,
     u"新しいファイルは \r\n/home/user/ヨルマキ/シナリオ/\r\n第一話_rnm.snr です。"},
    {"ShortPathStaysWhole",
     u"シナリオファイル「Z:\\tmp\\scn\\a.snr」は通常のファイルではありません。",
     {u"Z:\\tmp\\scn\\a.snr"},
     30,
     u"シナリオファイル「Z:\\tmp\\scn\\a.snr」\r\nは通常のファイルではありません。"},
    // Outside a path: after a blank or 、。」, before 「, never inside a word.
    {"SentenceAfterItsPunctuation",
     u"新しいファイルは C:\\a.snr です。次の行に続く文です。",
     {u"C:\\a.snr"},
     22,
     u"新しいファイルは C:\\a.snr です。\r\n次の行に続く文です。"},
    {"BeforeAnOpeningBracket",
     u"シナリオファイル「C:\\a.snr」",
     {u"C:\\a.snr"},
     12,
     u"シナリオファイル\r\n「C:\\a.snr」"},
    // A blank or a bracket inside a path is no place to break.
    {"PathWithBlanksAndBrackets",
     u"新しいファイルは C:\\My Scenes\\第一話（改）_rnm.snr です。",
     {u"C:\\My Scenes\\第一話（改）_rnm.snr"},
     24,
     u"新しいファイルは \r\nC:\\My Scenes\\\r\n第一話（改）_rnm.snr です。"},
    // Too narrow for any part: the first place, and the names stay whole.
    {"NothingFitsBreaksAtTheFirstPlace",
     u"「C:\\長いフォルダ名\\長いファイル名.snr」",
     {u"C:\\長いフォルダ名\\長いファイル名.snr"},
     4,
     u"「C:\\\r\n長いフォルダ名\\\r\n長いファイル名.snr」"},
    {"EachLineOnItsOwn",
     u"一行目です。\r\n二行目もまだ短い。",
     {},
     8,
     u"一行目です。\r\n二行目もまだ短い。"},
};

class FitTest : public ::testing::TestWithParam<FitRow> {};

TEST_P(FitTest, BreaksOnlyWhereALineDoesNotFitAndNeverInsideAName) {
  const FitRow& row = GetParam();
  const auto fits = [&row](std::u16string_view line) { return fitsIn(row.width, line); };
  EXPECT_EQ(brokenToFit(row.text, row.paths, fits), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FitTest, ::testing::ValuesIn(kFitRows), test::RowName());

}  // namespace
}  // namespace rumitaku::form
