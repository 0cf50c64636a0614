/*
 * Tells UTF-8 from EUC-JP by their byte patterns; a single byte that fits no EUC-JP character
 * rules that encoding out.
 */
#include "renumber/codec/apparent_encoding.h"

#include "renumber/codec/utf8.h"

namespace rumitaku {
namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// The length of the EUC-JP character at at, or 0 where none starts there.
std::size_t eucJpLength(std::string_view bytes, std::size_t at) {
  const auto byteAt = [&](std::size_t i) -> unsigned char {
    // Past the end reads as 0, which is in no trail range, so a character cut short gets length 0.
    if (i >= bytes.size()) return 0;
    return static_cast<unsigned char>(bytes[i]);
  };
  const unsigned char lead = byteAt(at);
  if (lead == 0x8E) return inRange(byteAt(at + 1), 0xA1, 0xDF) ? 2 : 0;
  if (lead == 0x8F) {
    return inRange(byteAt(at + 1), 0xA1, 0xFE) && inRange(byteAt(at + 2), 0xA1, 0xFE) ? 3 : 0;
  }
  return inRange(lead, 0xA1, 0xFE) && inRange(byteAt(at + 1), 0xA1, 0xFE) ? 2 : 0;
}

}  // namespace

bool looksLikeEucJp(std::string_view bytes) {
  bool beyondAscii = false;
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = eucJpLength(bytes, at);
    if (length == 0) return false;
    beyondAscii = true;
    at += length;
  }
  // Still false for empty or pure ASCII bytes, which fit either encoding.
  return beyondAscii;
}

ApparentEncoding apparentEncoding(std::string_view bytes) {
  // UTF-8 goes first because some bytes fit both: C3 A9 is one character in UTF-8 and a valid
  // EUC-JP pair.
  if (looksLikeUtf8(bytes)) return ApparentEncoding::Utf8;
  if (looksLikeEucJp(bytes)) return ApparentEncoding::EucJp;
  return ApparentEncoding::Unknown;
}

}  // namespace rumitaku
