// What a run would write to the console, kept to be written later: runs of a
// batch go on at once, and their lines still come out as one after another.
#pragma once

#include <string>
#include <vector>

#include "cli/console.h"

namespace rumitaku::cli {

// The console's writes of one run, in the order they were made.
struct ConsoleRecord {
  struct Write {
    ConsoleStream stream;
    bool line;  // writeLine's text; else writeBytes' bytes
    std::u16string text;
    std::string bytes;
  };
  std::vector<Write> writes;
};

// While it lives, writeLine and writeBytes on this thread add to record
// instead of writing, and say that the stream took it all.
class RecordingConsole {
 public:
  explicit RecordingConsole(ConsoleRecord& record);
  RecordingConsole(const RecordingConsole&) = delete;
  RecordingConsole& operator=(const RecordingConsole&) = delete;
  ~RecordingConsole();
};

// The record of this thread, or null while none is kept.
ConsoleRecord* recordOfThisThread();

// Writes what was recorded, as the run would have written it then.
void writeRecorded(const ConsoleRecord& record);

}  // namespace rumitaku::cli
