// UTF-16 to UTF-8 for the console and for files that are not scenarios.
#pragma once

#include <string>
#include <string_view>

namespace rumitaku::cli {

// Unpaired surrogates become U+FFFD; they never come from a decoded scenario.
std::string toUtf8(std::u16string_view text);

}  // namespace rumitaku::cli
