/*
 * Passes text and bytes to the system layer and remembers the first reason stdout failed. Both
 * writers ask closed first and hand the system's error to noteOutcome, so the two share one
 * record. A stream has to be marked as closed before the first write to it, or that write counts
 * as shown.
 */
#include "cli/console.h"

#include "cli/console_system.h"
#include "renumber/messages.h"

namespace rumitaku::cli {
namespace {

bool closedAtStart[2] = {false, false};
std::u16string firstStdoutFailure;

// Error 0 means success. Later stdout errors do not replace the first, and stderr errors show only
// in the return value.
bool noteOutcome(ConsoleStream stream, unsigned long error) {
  if (error != 0 && stream == ConsoleStream::Out && firstStdoutFailure.empty()) {
    firstStdoutFailure = system::describe(error);
  }
  return error == 0;
}

bool closed(ConsoleStream stream) {
  if (!closedAtStart[static_cast<std::size_t>(stream)]) return false;
  // The failure is recorded at the attempt to write, not at the marking, so a command that prints
  // nothing to stdout does not fail over it.
  if (stream == ConsoleStream::Out && firstStdoutFailure.empty()) {
    firstStdoutFailure = kStdoutClosed;
  }
  return true;
}

}  // namespace

bool writeLine(ConsoleStream stream, std::u16string_view text) {
  return !closed(stream) && noteOutcome(stream, system::writeText(stream, text));
}

bool writeBytes(ConsoleStream stream, std::string_view bytes) {
  return !closed(stream) && noteOutcome(stream, system::writeRaw(stream, bytes));
}

std::optional<std::string> readStandardInput(std::u16string& whyNot) {
  std::string bytes;
  if (const unsigned long error = system::readAllInput(bytes); error != 0) {
    // Whatever was read before the error is discarded.
    whyNot = system::describe(error);
    return std::nullopt;
  }
  return bytes;
}

std::u16string stdoutFailure() { return firstStdoutFailure; }

void markClosedAtStart(ConsoleStream stream) {
  closedAtStart[static_cast<std::size_t>(stream)] = true;
}

}  // namespace rumitaku::cli
