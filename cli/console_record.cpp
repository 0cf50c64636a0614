/*
 * Holds a per-thread pointer to the record being filled, and replays a finished record in order.
 */
#include "cli/console_record.h"

namespace rumitaku::cli {
namespace {

thread_local ConsoleRecord* recording = nullptr;

}  // namespace

RecordingConsole::RecordingConsole(ConsoleRecord& record) { recording = &record; }

// Clears to null, not to an earlier recorder's record, so recorders do not nest.
RecordingConsole::~RecordingConsole() { recording = nullptr; }

ConsoleRecord* recordOfThisThread() { return recording; }

void writeRecorded(const ConsoleRecord& record) {
  for (const ConsoleRecord::Write& write : record.writes) {
    if (write.line) {
      writeLine(write.stream, write.text);
    } else {
      writeBytes(write.stream, write.bytes);
    }
  }
}

}  // namespace rumitaku::cli
