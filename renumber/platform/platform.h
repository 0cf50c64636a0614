// The few file-system calls of a run, one implementation per platform.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "renumber/file_problem.h"
#include "renumber/scenario_bytes.h"

namespace rumitaku::platform {

// True when an ordinary file stands at exactly this path: no folder, FIFO or
// device, and on systems with such attributes neither hidden nor system.
// Throws FileError (a check of subject) when the test itself cannot be made:
// only "nothing there" is an answer.
bool isOrdinaryFile(const std::filesystem::path& path, Subject subject = Subject::Scenario);

// True when what stands at the path (a link's target) is there but is a FIFO,
// a socket or a device (on Windows, also a name the system keeps for one);
// false for nothing, a folder or a file, hidden or not. Throws FileError when
// the test cannot be made.
bool isSpecialFile(const std::filesystem::path& path);

// True when a folder stands at the path (a link's target); false for anything
// else. Throws FileError when the look fails other than by absence.
bool isFolder(const std::filesystem::path& path);

// What a read leaves for the run: the file held as it was read, to look at
// before anything is made of its bytes.
class ScenarioHold {
 public:
  virtual ~ScenarioHold() = default;
  // True when the file still holds the bytes read: no writer asked for it
  // under the lease, its size, times and identity are those of the read, the
  // path names it, and where no lease vouches for the bytes, a second read
  // gives the same. Throws FileError when that cannot be looked at.
  virtual bool stillAsRead() const = 0;
};

struct ScenarioRead {
  ScenarioBytes bytes;  // the run's own: no other program can change them
  std::unique_ptr<const ScenarioHold> hold;
};

// The whole content of an ordinary file, never a part of a file being saved.
// While another program has it open for writing (or locked), the read waits
// kReadAttempts times kReadPause for it, then throws a FileError with the
// finding ScenarioBeingWritten; ScenarioNotOrdinary or ScenarioChangedWhileRead
// when the file is no longer an ordinary file or changed while it was read
// (its size, times or identity differ from those at the open, or the path
// names another file now). Throws FileError with the system's cause when it
// cannot be opened or read. The file stays open for as long as the hold lives: on POSIX
// under a read lease where one is had, on Windows shared for reading only.
ScenarioRead readWholeFile(const std::filesystem::path& path);

// About two seconds in all: a save in progress ends within them.
inline constexpr int kReadAttempts = 40;
inline constexpr std::chrono::milliseconds kReadPause{50};

// Writes bytes to a temporary file beside target, flushes it to the disk and
// puts it in target's place, so target holds its old content or all of bytes.
// True when it replaced a file that stood at target. Permissions: a target
// that stood there passes its bits (and, on Linux, its access ACL) on, less
// what permissionsFrom (the scenario) does not grant; a new one gets those of
// permissionsFrom less what the system masks for new files, or the system's
// usual bits when that is empty. On Windows the folder's inherited ACL.
// Looks that fail other than for absence (an I/O error…) are failures of the
// new file. Leftovers of ended runs for target go first.
// beforePlacing, when given, is called once the bytes are flushed, before
// they are put in place, and after a write that failed: what it throws ends
// the call as a failure does.
// Throws FileError; the temporary file is gone and target untouched then.
// The bytes are given as pieces, written in order without being joined first.
bool replaceFileAtomically(const std::filesystem::path& target,
                           std::span<const std::string_view> pieces,
                           const std::filesystem::path& permissionsFrom = {},
                           const std::function<void()>& beforePlacing = {});

// The same with the bytes in one piece.
inline bool replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                  const std::filesystem::path& permissionsFrom = {},
                                  const std::function<void()>& beforePlacing = {}) {
  return replaceFileAtomically(target, std::span<const std::string_view>(&bytes, 1),
                               permissionsFrom, beforePlacing);
}

// True when the entry at output is the very file that scenario names (it, or
// what a link at scenario points to): replacing output would replace the
// scenario. A link standing at output is its own entry and not the file it
// points to. False where either is absent; throws FileError where either
// cannot be looked at.
bool isSameFile(const std::filesystem::path& scenario, const std::filesystem::path& output);

// The path with its file name spelled as the folder holds it: on Windows an
// earlier A_RNM.SNR keeps its name when a_rnm.snr replaces it. Where that
// cannot be told, and on POSIX, the path itself.
std::filesystem::path asItStands(const std::filesystem::path& path);

#if !defined(_WIN32)
// For a process about to end by a signal of its own (a reader that closed the
// pipe): removes the named temporary files of the runs under way, as an
// ending signal does: no run names one after this.
void removeTemporariesBeforeEnding();
#endif

// How the file system compares the names in one folder: whether the folder of
// the existing file takes names that differ only in letter case for one name,
// always on Windows; elsewhere when the file answers to its name in the other
// case as well (FAT, exFAT, case-folding folders).
bool foldsCase(const std::filesystem::path& existingFile);

// The name as such a folder compares it.
std::filesystem::path::string_type caseFolded(std::filesystem::path::string_type name);

// The key by which a folder's scenarios run: the name with its letters in lower
// case, so that case plays no part (a_b.snr, ab.snr, dup.snr, Upper.SNR).
std::filesystem::path::string_type nameOrderKey(std::filesystem::path::string_type name);

#if defined(_WIN32)
// For console programs, once at the start: Ctrl+C, Ctrl+Break or closing the
// console ends the process with STATUS_CONTROL_C_EXIT, never as a success, and
// removes a temporary file being written (a rename under way ends first).
void endRunOnConsoleInterrupt();
#endif

// Why a call failed, for the system's error code (errno; on Windows
// GetLastError), as the failures of the calls above tell it.
Cause causeOf(unsigned long error);
// The code as the system's own.
SystemCode systemCode(unsigned long error);

// The marker that the names of temporary files carry, for recognising leftovers.
inline constexpr std::string_view kTempSuffix = ".rumitaku-tmp";

}  // namespace rumitaku::platform
