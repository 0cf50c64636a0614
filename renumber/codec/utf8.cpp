/*
 * Turns strict UTF-8 into UTF-16 in one pass that stops with nullopt at the first malformed
 * sequence, so a caller never gets part of a text. The yes-or-no test runs the same decoder and
 * drops its result.
 */
#include "renumber/codec/utf8.h"

#include <algorithm>

namespace rumitaku {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void appendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
    return;
  }
  // Twenty bits are left, ten for each surrogate: U+1F600 leaves 0xF600, which gives 0xD83D and
  // 0xDE00.
  c -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

}  // namespace

std::optional<std::u16string> decodeUtf8(std::string_view bytes) {
  // The lead byte tells the length and the smallest code point of that length.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      c = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      c = lead & 0x07u;
    } else {
      return std::nullopt;
    }
    // Tested before the loop, which reads bytes[at + i] without a bounds check of its own.
    if (at + length > bytes.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[at + i]);
      if (!isContinuation(byte)) return std::nullopt;
      c = (c << 6) | (byte & 0x3Fu);
    }
    // The bytes C0 80 get this far with c = 0, which is below 0x80 for length 2: an overlong form.
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    appendUtf16(c, out);
    at += length;
  }
  return out;
}

bool looksLikeUtf8(std::string_view bytes) {
  // Pure ASCII is valid UTF-8 too, so validity alone would tell nothing.
  const bool beyondAscii = std::any_of(
      bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return beyondAscii && decodeUtf8(bytes).has_value();
}

}  // namespace rumitaku
