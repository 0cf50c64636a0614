// Writing lines of text to the console, readable whatever it is attached to.
#pragma once

#include <string_view>

namespace rumitaku::cli {

enum class ConsoleStream { Out, Err };

void writeLine(ConsoleStream stream, std::u16string_view text);

}  // namespace rumitaku::cli
