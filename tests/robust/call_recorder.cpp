/*
 * Stands in for seven entries of the POSIX call table with functions that make the real call and
 * then append a step to one shared recording. Opens decide which descriptors belong to the watched
 * folder; writes, flushes and closes are kept only for those descriptors, while renames, unlinks
 * and links are kept by name. Recording begins by resetting that state and installing the
 * functions, and ends by restoring the table and handing the steps over.
 */
#include "tests/robust/call_recorder.h"

#include <fcntl.h>

#include <cerrno>
#include <set>
#include <string_view>
#include <utility>

#include "renumber/platform/posix_calls.h"

namespace rumitaku::robust {
namespace {

namespace sys = platform::sys;

struct Recording {
  std::filesystem::path folder;
  bool refuseNameless = false;
  std::set<int> known;  // the descriptors of files in the folder, and of the folder
  std::vector<Step> steps;
};
// Global because the call table holds plain function pointers, which can carry no state of their
// own.
Recording recording;

// The name of path within the folder, or empty where it lies elsewhere.
std::string nameInFolder(const char* path) {
  const std::filesystem::path given(path);
  // Compared as spelled, without resolving links or relative paths: with folder /t, /t/a.snr gives
  // a.snr, but /t/sub/a.snr gives an empty name.
  if (given.parent_path() != recording.folder) return {};
  return given.filename().native();
}

Step stepOf(Op op, int fd, std::string name = {}, std::string to = {}, std::string bytes = {}) {
  return {
      .op = op, .fd = fd, .name = std::move(name), .to = std::move(to), .bytes = std::move(bytes)};
}

void record(Step step) {
  // The kernel reuses descriptor numbers, so a number left here would credit a later file outside
  // the folder to it.
  if (step.op == Op::Close) recording.known.erase(step.fd);
  recording.steps.push_back(std::move(step));
}

void recordOpen(int fd, const char* path, int flags) {
  // O_TMPFILE includes the O_DIRECTORY bit, so only a comparison with the whole mask tells a
  // nameless file from an open of the folder.
  if ((flags & O_TMPFILE) == O_TMPFILE || (flags & O_DIRECTORY) != 0) {
    if (std::filesystem::path(path) != recording.folder) return;
    recording.known.insert(fd);
    record(stepOf((flags & O_TMPFILE) == O_TMPFILE ? Op::CreateNameless : Op::OpenFolder, fd));
    return;
  }
  std::string name = nameInFolder(path);
  if (name.empty()) return;
  recording.known.insert(fd);
  record(stepOf((flags & O_CREAT) != 0 ? Op::Create : Op::OpenExisting, fd, std::move(name)));
}

int recordedOpen(const char* path, int flags, mode_t mode) {
  if (recording.refuseNameless && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const int fd = sys::kRealCalls.open(path, flags, mode);
  if (fd >= 0) recordOpen(fd, path, flags);
  return fd;
}

ssize_t recordedWrite(int fd, const void* buffer, size_t size) {
  const ssize_t written = sys::kRealCalls.write(fd, buffer, size);
  // Only what was accepted is kept: a write of 100 bytes that returns 60 records the first 60.
  if (written > 0 && recording.known.contains(fd)) {
    record(
        stepOf(Op::Write, fd, {}, {},
               std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(written))));
  }
  return written;
}

int recordedFsync(int fd) {
  const int result = sys::kRealCalls.fsync(fd);
  if (result == 0 && recording.known.contains(fd)) record(stepOf(Op::Sync, fd));
  return result;
}

int recordedClose(int fd) {
  const bool known = recording.known.contains(fd);
  const int result = sys::kRealCalls.close(fd);
  if (known) record(stepOf(Op::Close, fd));  // released even when close reports an error
  return result;
}

int recordedRename(const char* from, const char* to) {
  const int result = sys::kRealCalls.rename(from, to);
  if (result == 0) record(stepOf(Op::Rename, -1, nameInFolder(from), nameInFolder(to)));
  return result;
}

int recordedUnlink(const char* path) {
  const int result = sys::kRealCalls.unlink(path);
  if (result == 0) record(stepOf(Op::Unlink, -1, nameInFolder(path)));
  return result;
}

// Either /proc/self/fd/N followed, or the descriptor itself with an empty path.
int linkedDescriptor(int fromFolder, const char* from, int flags) {
  constexpr std::string_view kProc = "/proc/self/fd/";
  if ((flags & AT_EMPTY_PATH) != 0) return fromFolder;
  const std::string_view path(from);
  if (!path.starts_with(kProc)) return -1;
  // For example, /proc/self/fd/7 gives 7; a link made from an ordinary path has given -1 above.
  return std::stoi(std::string(path.substr(kProc.size())));
}

int recordedLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  const int result = sys::kRealCalls.linkat(fromFolder, from, toFolder, to, flags);
  if (result == 0) {
    record(stepOf(Op::Link, linkedDescriptor(fromFolder, from, flags), {}, nameInFolder(to)));
  }
  return result;
}

}  // namespace

// Descriptors opened before this call are unknown, so their writes are not recorded.
void startRecording(const std::filesystem::path& folder, bool refuseNameless) {
  recording = {.folder = folder, .refuseNameless = refuseNameless, .known = {}, .steps = {}};
  sys::calls.open = &recordedOpen;
  sys::calls.write = &recordedWrite;
  sys::calls.fsync = &recordedFsync;
  sys::calls.close = &recordedClose;
  sys::calls.rename = &recordedRename;
  sys::calls.unlink = &recordedUnlink;
  sys::calls.linkat = &recordedLinkat;
}

std::vector<Step> stopRecording() {
  // Restores the whole table, including entries that something other than the recorder replaced.
  sys::calls = sys::kRealCalls;
  return std::exchange(recording.steps, {});
}

}  // namespace rumitaku::robust
