// Writing lines of text to the console, readable whatever it is attached to.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "renumber/file_problem.h"
#include "renumber/problem.h"

namespace rumitaku::cli {

enum class ConsoleStream { Out, Err };

// Writes the text and a line end. Returns false when the stream did not take
// it all; a failure of stdout is also kept for stdoutFailure(). A reader that
// has closed the pipe ends the program quietly: the call does not return.
bool writeLine(ConsoleStream stream, std::u16string_view text);

// The bytes as they are, with the same handling of failures as writeLine.
bool writeBytes(ConsoleStream stream, std::string_view bytes);

// The name the console's streams go by in their problems.
inline const std::filesystem::path kStandardStreamsName = "-";

// All of standard input, or why not: a FileProblem of the stream (closed, an
// error, no memory), or ScenarioTooLarge once it holds more than a scenario
// named by its path may.
using StandardInput = std::variant<std::string, Problem>;
StandardInput readStandardInput();

// Why stdout failed first; none while every line went out.
std::optional<FileProblem> stdoutFailure();

// The stream was closed when the program started and now points at the null
// device: nothing written to it counts as shown.
void markClosedAtStart(ConsoleStream stream);
// Standard input was closed when the program started: reading it is an error,
// not an empty scenario.
void markInputClosedAtStart();

}  // namespace rumitaku::cli
