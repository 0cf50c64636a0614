// Long message lines broken at path separators, so a box stays on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace rumitaku::form
