// Whether the text holds the marker, known before the single pass: a text
// that holds it goes off the single pass, whose search would otherwise run
// over the whole text only to give up.
#pragma once

#include <string_view>

namespace rumitaku::bytes {

// Whether the marker's bytes stand where a character starts in the text
// (sound code page 932 bytes); in parts side by side where the text is
// large enough to pay for the threads.
bool holdsMarker(std::string_view text);

}  // namespace rumitaku::bytes
