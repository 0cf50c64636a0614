// Code page 932 (Windows-31J) to UTF-16 and back, byte for byte.
#pragma once

#include <cstddef>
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

// The text with each private code point of decodeCp932 turned back into the
// standard character it stands for, for showing names to the user.
std::u16string toDisplayText(std::u16string_view text);

}  // namespace rumitaku
