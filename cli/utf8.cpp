/*
 * Walks UTF-16 text unit by unit, joins surrogate pairs into code points and writes each as one to
 * four UTF-8 bytes.
 */
#include "cli/utf8.h"

namespace rumitaku::cli {
namespace {

void appendCodePoint(std::string& out, char32_t c) {
  auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // For example, U+3042 gives E3 81 82: the top 4 bits, then two groups of 6.
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1])) {
      // The increment consumes the low half, so the loop does not meet it again as unpaired. D83D
      // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      appendCodePoint(out,
                      0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00));
    } else if (isHigh(c) || isLow(c)) {
      appendCodePoint(out, 0xFFFD);
    } else {
      appendCodePoint(out, c);
    }
  }
  return out;
}

}  // namespace rumitaku::cli
