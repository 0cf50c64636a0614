// A large text cut into parts that threads work on side by side. A part
// begins after an LF, which is never the second byte of a pair: a character
// starts there wherever the bytes before are sound.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "renumber/side_by_side.h"

namespace rumitaku::bytes {

// The starts of about parts parts, each after an LF, and the text's size
// last: part k is [cuts[k], cuts[k + 1]).
std::vector<std::size_t> cutAfterLf(std::string_view text, std::size_t parts);

}  // namespace rumitaku::bytes
