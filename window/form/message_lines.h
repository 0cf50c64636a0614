// How a message box lays out what a run says.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rumitaku::form {

// A message line longer than this many characters is broken after a path
// separator, so a box naming a long path stays within a screen of 1024 pixels.
inline constexpr std::size_t kMessageLineLength = 60;

// The text with each line longer than kMessageLineLength broken after the last
// '\' or '/' within its first kMessageLineLength characters, again and again
// on what is left. A line without such a separator is left to the box to wrap.
// Line ends are CR LF as the run's messages write them.
std::u16string brokenAtPathSeparators(std::u16string_view text);

// The width a box gives its text, in pixels at 96 DPI: a typical path with
// the words around it, 新しいファイルは C:\Users\…\ヨルマキ\シナリオ\第一話_rnm.snr です。,
// stands on one line.
inline constexpr int kMessageTextWidth = 600;

// The text with each line that does not fit (fits says which do) broken at
// the last place where the part before it fits: inside one of paths, only
// after a separator, and only where no place outside it fits; elsewhere
// after a blank, a separator or 、。」）, or before 「（.
// Where no such place makes the line fit, it is broken at the first one, and
// a line without one is left whole. Line ends are CR LF.
std::u16string brokenToFit(std::u16string_view text, const std::vector<std::u16string>& paths,
                           const std::function<bool(std::u16string_view)>& fits);

}  // namespace rumitaku::form
