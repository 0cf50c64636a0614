// Writing lines of text to the console, readable whatever it is attached to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rumitaku::cli {

enum class ConsoleStream { Out, Err };

// Writes the text and a line end. Returns false when the stream did not take
// it all; a failure of stdout is also kept for stdoutFailure(). A reader that
// has closed the pipe ends the program quietly: the call does not return.
bool writeLine(ConsoleStream stream, std::u16string_view text);

// The bytes as they are, with the same handling of failures as writeLine.
bool writeBytes(ConsoleStream stream, std::string_view bytes);

// All of standard input; nullopt with the reason in whyNot when it cannot be read.
std::optional<std::string> readStandardInput(std::u16string& whyNot);

// Why stdout failed first, in Japanese; empty while every line went out.
std::u16string stdoutFailure();

// The stream was closed when the program started and now points at the null
// device: nothing written to it counts as shown.
void markClosedAtStart(ConsoleStream stream);
// Standard input was closed when the program started: reading it is an error,
// not an empty scenario.
void markInputClosedAtStart();

}  // namespace rumitaku::cli
