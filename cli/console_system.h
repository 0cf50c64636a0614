// The console's one call to the system per platform, under console.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/console.h"

namespace rumitaku::cli::system {

// Writes the line and its line end (text) or the bytes as they are; returns 0
// or the system's error code. A reader that has closed the pipe ends the
// program quietly, as the platform's tools end: the call does not return.
unsigned long writeText(ConsoleStream stream, std::u16string_view line);
unsigned long writeRaw(ConsoleStream stream, std::string_view bytes);

// One read of standard input into buffer: the bytes it gave (none at its
// end), or the system's error code.
struct InputRead {
  std::size_t got = 0;
  unsigned long error = 0;
};
InputRead readInput(char* buffer, std::size_t size);

// What standard input still holds where it is a file; nullopt for a pipe or
// a console, whose end shows only when it comes.
std::optional<std::size_t> inputLeft();

// True when the program was given no standard input at all.
bool inputMissing();

// Whether the system's code says the stream is closed (or was never given).
bool meansClosed(unsigned long error);

}  // namespace rumitaku::cli::system
