/*
 * Walks the text one line at a time, breaks the overlong ones and copies the line ends already
 * there unchanged.
 */
#include "window/form/message_lines.h"

namespace rumitaku::form {
namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// One line, without its line end.
void appendBroken(std::u16string_view line, std::u16string& out) {
  while (line.size() > kMessageLineLength) {
    std::size_t cut = 0;
    // Here i counts the characters kept, so the separator at i - 1 ends the upper line; with
    // separators at indexes 20 and 59, cut is 60.
    for (std::size_t i = kMessageLineLength; i > 0; --i) {
      if (isSeparator(line[i - 1])) {
        cut = i;
        break;
      }
    }
    if (cut == 0) break;
    out += line.substr(0, cut);
    out += u"\r\n";
    line.remove_prefix(cut);
  }
  out += line;
}

}  // namespace

std::u16string brokenAtPathSeparators(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / kMessageLineLength * 2);
  while (true) {
    const std::size_t end = text.find(u'\n');
    if (end == std::u16string_view::npos) {
      appendBroken(text, out);
      return out;
    }
    // For "ab\r\n" end is 3 and lineEnd is 2, so the CR does not count towards the line's length.
    const std::size_t lineEnd = end > 0 && text[end - 1] == u'\r' ? end - 1 : end;
    appendBroken(text.substr(0, lineEnd), out);
    out += text.substr(lineEnd, end + 1 - lineEnd);
    text.remove_prefix(end + 1);
  }
}

}  // namespace rumitaku::form
