// The console's one call to the system per platform, under console.cpp.
#pragma once

#include <string>
#include <string_view>

#include "cli/console.h"

namespace rumitaku::cli::system {

// Writes the line and its line end (text) or the bytes as they are; returns 0
// or the system's error code. A reader that has closed the pipe ends the
// program quietly, as the platform's tools end: the call does not return.
unsigned long writeText(ConsoleStream stream, std::u16string_view line);
unsigned long writeRaw(ConsoleStream stream, std::string_view bytes);

// Appends all of standard input to bytes; 0 or the system's error code.
unsigned long readAllInput(std::string& bytes);

// Why a write or read failed, in Japanese.
std::u16string describe(unsigned long error);

}  // namespace rumitaku::cli::system
