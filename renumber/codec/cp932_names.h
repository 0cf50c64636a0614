// File names on POSIX that are not UTF-8, read as code page 932 as Windows
// wrote them: how they are cut into characters and how each is shown.
#pragma once

#include <cstddef>
#include <string_view>

namespace rumitaku {

struct NameCharacter {
  std::size_t size;  // 1 or 2 bytes
  char16_t shown;    // U+FFFD for a byte that starts no character
};

// The character that the non-empty bytes begin with: a lead byte and its
// trail byte, an ASCII byte or a half-width katakana; any other byte (0x80,
// 0xA0, 0xFD-0xFF, a lead byte without a valid trail) is one character alone.
// shown is the decoded unit, private code points of decodeCp932 included.
NameCharacter nameCharacterAt(std::string_view bytes);

}  // namespace rumitaku
