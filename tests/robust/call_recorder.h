// Records the calls of a run that change what one folder holds, in the order
// they returned, through the POSIX call table: the trace a crash-state model
// replays. Only calls that succeeded are recorded; the run's calls stay real.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rumitaku::robust {

enum class Op {
  Create,          // a file named name made (O_CREAT), open as fd
  CreateNameless,  // a file without a name made in the folder, open as fd
  OpenExisting,    // the file named name opened as fd
  OpenFolder,      // the folder itself opened as fd
  Write,           // bytes written to fd at its end
  Sync,            // fd flushed: a file's data, or the folder's entries
  Close,           // fd closed
  Rename,          // name renamed to to, replacing what was there
  Unlink,          // name removed
  Link,            // the file behind fd given the name to
};

struct Step {
  Op op;
  int fd = -1;
  std::string name;
  std::string to;
  std::string bytes;
};

// Puts the recording calls in force for the files directly in folder. Where
// refuseNameless, a nameless file is refused (EOPNOTSUPP), as FAT does.
void startRecording(const std::filesystem::path& folder, bool refuseNameless);
// The real calls again, and what was recorded since the start.
std::vector<Step> stopRecording();

}  // namespace rumitaku::robust
