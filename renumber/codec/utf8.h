// UTF-8, strictly: the form POSIX names and the console use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rumitaku {

// The characters of bytes, or nullopt unless they are valid UTF-8 (no
// overlong forms, no surrogates, nothing beyond U+10FFFF).
std::optional<std::u16string> decodeUtf8(std::string_view bytes);

// Whether bytes are well-formed UTF-8 and hold a character beyond ASCII.
bool looksLikeUtf8(std::string_view bytes);

}  // namespace rumitaku
