// Code page 932 (Windows-31J) to UTF-16 and back, byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rumitaku {

// Decodes bytes as code page 932 and appends the characters to out.
// Of a character that code page 932 can spell in two or three ways, the code
// Windows encodes it to decodes to the standard character, the others to
// private code points that encode back to the very bytes they came from.
// Returns the offset of the first byte that starts no valid character
// (an unassigned code, a lead byte without a trail byte), or nullopt; out
// then ends with the characters before that byte.
std::optional<std::size_t> decodeCp932(std::string_view bytes, std::u16string& out);

// Encodes text as code page 932 and appends the bytes to out.
// Returns the index of the first character that has no code, or nullopt; out
// then ends with the bytes of the characters before it.
std::optional<std::size_t> encodeCp932(std::u16string_view text, std::string& out);

// What walking the bytes without decoding them needs: which bytes lead a
// two-byte character, and which pairs are assigned.
struct Cp932Bytes {
  std::array<bool, 256> lead;
  std::array<std::uint64_t, 128 * 256 / 64> pair;  // one bit by (lead - 0x80) << 8 | trail

  bool isLead(unsigned char byte) const { return lead[byte]; }
  bool isPair(unsigned char first, unsigned char second) const {
    const std::size_t index = (static_cast<std::size_t>(first - 0x80) << 8) | second;
    return (pair[index / 64] >> (index % 64)) & 1;
  }
};

const Cp932Bytes& cp932Bytes();

// The text with each private code point of decodeCp932 turned back into the
// standard character it stands for, for showing names to the user.
std::u16string toDisplayText(std::u16string_view text);

}  // namespace rumitaku
