// How a message box lays out what a run says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rumitaku::form {

// A message line longer than this many characters is broken after a path
// separator, so a box naming a long path stays within a screen of 1024 pixels.
inline constexpr std::size_t kMessageLineLength = 60;

// The text with each line longer than kMessageLineLength broken after the last
// '\' or '/' within its first kMessageLineLength characters, again and again
// on what is left. A line without such a separator is left to the box to wrap.
// Line ends are CR LF as the run's messages write them.
std::u16string brokenAtPathSeparators(std::u16string_view text);

}  // namespace rumitaku::form
