// What a run does with its files, once for both systems: the read that waits
// for a writer and checks the file before and after, the hold that looks at it
// again, and the staging of the new file's pieces. Each system file gives the
// few calls below; nothing here calls the system itself. Internal to platform/.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/file_problem.h"
#include "renumber/platform/platform.h"

namespace rumitaku::platform::policy {

// One look at a file: what tells it from another file, and one state of it
// from another (a file that changed while it was read differs in one of these).
struct FileState {
  bool ordinary = false;  // an ordinary file on a disk
  std::uint64_t volume = 0;
  std::uint64_t index = 0;  // the file's number on its volume
  std::uint64_t size = 0;
  std::array<std::int64_t, 4> times{};  // the system's marks of the last changes
  // The latest of those marks on the wall clock, in nanoseconds since 1970.
  std::int64_t changedAt = 0;
};

// Whether two looks found the same file, whatever names led to it.
bool sameIdentity(const FileState& a, const FileState& b);
// Whether they found it in the same state.
bool sameState(const FileState& before, const FileState& after);

// A file open for reading, as each system gives it. Every call that fails
// throws a FileError of the scenario's read.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Keeps writers out while the file stays open, where the system can (a
  // read lease, a share mode); false when another program writes to the file
  // or holds a lock on a part of it now.
  virtual bool keepWritersOut() = 0;
  // True when a writer asked for the file since it was kept out.
  virtual bool writerAsked() const = 0;
  // True when no writer can have changed the bytes while the file is open,
  // so that a second read would tell nothing new.
  virtual bool writersKeptOut() const = 0;
  // True where the system makes the content up as it is read (the files of
  // /proc and /sys): their size says nothing of what a read gives.
  virtual bool madeUpOnRead() const = 0;
  virtual FileState state() const = 0;
  // Reads the next bytes into buffer: how many (0 at the end), or nullopt
  // where another program locked that part.
  virtual std::optional<std::size_t> readSome(char* buffer, std::size_t size) = 0;
  // Reads length bytes from offset on into buffer: how many, fewer only where
  // the file ends first, or nullopt where another program locked a part. Safe
  // to call from several threads at once.
  virtual std::optional<std::size_t> readAt(char* buffer, std::size_t length,
                                            std::uint64_t offset) = 0;
};

// A call that failed, as facts: what was done to which file, and the cause
// the system's code stands for.
[[noreturn]] void failCall(Action action, Subject subject, const std::filesystem::path& path,
                           Cause cause, SystemCode code);

// The calls each system file gives.
// The file at path opened for reading, or nullptr while another program has
// it open for writing, and, when absentIsAnAnswer, where nothing stands there.
// Throws FileError (action, the scenario) for every other failure.
std::unique_ptr<OpenFile> openForReading(const std::filesystem::path& path, Action action,
                                         bool absentIsAnAnswer);
// The state of what the path names now; nullopt where nothing stands there.
std::optional<FileState> stateAt(const std::filesystem::path& path);
void pause(std::chrono::milliseconds duration);
// A file's name as the system spells it.
using NativeName = std::filesystem::path::string_type;
// The names in folder that are temporary names of some output; none where the
// folder cannot be listed.
std::vector<NativeName> temporaryNamesIn(const std::filesystem::path& folder);
// Removes the temporary file at path when it is a leftover: an ordinary file
// no run holds, or, where the system gives no lock to tell, one unwritten for
// kLeftoverAge. Nothing here fails.
void removeIfLeftOver(const std::filesystem::path& path);
// Now on the wall clock that files' times are marked on, in nanoseconds since 1970.
std::int64_t wallClockNow();
// Now on a clock that only goes forward, whatever is done to the wall clock.
std::chrono::nanoseconds monotonicNow();
// Asks the system for large pages for a buffer about to be filled.
void askForLargePages(std::string& buffer);

// The policies both systems share.
// The read's retry, checks and hold, as platform::readWholeFile tells. Where
// nothing keeps writers out, a file whose last change is younger than the
// quiet time (or lies ahead of the wall clock) is read only once it has stood
// still that long on the monotonic clock: a save that pauses between its
// pieces shows itself meanwhile.
ScenarioRead readWholeFile(const std::filesystem::path& path);

// Removes what ended runs left for target. A folder is listed once for all
// its outputs and the listing kept for a while (kListingKept): a folder of n
// files costs one listing, not n.
void removeLeftoversFor(const std::filesystem::path& target);
inline constexpr std::chrono::seconds kListingKept{60};
// How long a file must stand still to be taken as saved: the wait for a writer.
inline constexpr std::chrono::milliseconds kQuietTime = kReadAttempts * kReadPause;
// How long the watch follows a file that goes on changing before it calls the
// file still being written: a save that ends within the quiet time, then
// stands still for it.
inline constexpr std::chrono::milliseconds kLongestWatch = 2 * kQuietTime;

// Writes some of the bytes and says how many; throws on failure.
using WriteSome = std::function<std::size_t(const char* bytes, std::size_t size)>;
// The pieces in order: small ones gathered in a staging buffer, reused, so
// that many pieces take few calls; larger ones written from where they lie.
void writePieces(std::span<const std::string_view> pieces, const WriteSome& write);

}  // namespace rumitaku::platform::policy
