#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "renumber/file_problem.h"
#include "renumber/platform/device_name.h"
#include "renumber/platform/file_policy.h"
#include "renumber/platform/platform.h"
#include "renumber/platform/temporary_name.h"
#include "renumber/platform/windows_calls.h"
#include "renumber/platform/windows_path.h"

// Every path goes to the wide (W) calls; nothing here passes through the ANSI
// code page, so Japanese names work whatever the system's code page. A long
// path goes in its \\?\ form (see forFileCalls); messages show it as given.

namespace rumitaku::platform {
namespace {

constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Cause causeOfError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return Cause::Absent;
    case ERROR_ACCESS_DENIED:
      return Cause::Denied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Cause::InUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Cause::NoSpace;
    case ERROR_WRITE_PROTECT:
      return Cause::WriteProtected;
    case ERROR_NOT_READY:
      return Cause::DriveNotReady;
    case ERROR_INVALID_DRIVE:
      return Cause::NoDrive;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return Cause::BadName;
    case ERROR_FILENAME_EXCED_RANGE:
      return Cause::PathTooLong;
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
      return Cause::NetworkUnreachable;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
      return Cause::IoError;
    case ERROR_TOO_MANY_OPEN_FILES:
      return Cause::TooManyOpenFiles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
      return Cause::SystemOutOfMemory;
    case ERROR_FILE_TOO_LARGE:
      return Cause::FileTooLarge;
    case ERROR_ARITHMETIC_OVERFLOW:
      return Cause::TooLargeForSystem;
    case ERROR_SEM_TIMEOUT:
    case ERROR_TIMEOUT:
      return Cause::TimedOut;
    case ERROR_BUSY:
      return Cause::Busy;
    case ERROR_DEV_NOT_EXIST:
      return Cause::DeviceGone;
    default:
      return Cause::Other;
  }
}

[[noreturn]] void fail(Action action, Subject subject, const std::filesystem::path& path,
                       DWORD error) {
  const bool nameTooLong = path.filename().native().size() > kMaxNameUnits;
  policy::failCall(action, subject, path, nameTooLong ? Cause::NameTooLong : causeOfError(error),
                   SystemCode{.value = static_cast<long long>(error), .windows = true});
}

[[noreturn]] void failRead(const std::filesystem::path& path, DWORD error) {
  fail(Action::Read, Subject::Scenario, path, error);
}

[[noreturn]] void failCreate(const std::filesystem::path& target, DWORD error) {
  fail(Action::Create, Subject::NewFile, target, error);
}

// Errors that say nothing stands at the path, as opposed to a test that could
// not be made (a drive that is not ready, a refused network share, a name the
// system cannot take).
bool meansAbsent(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Closes the handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&&) = delete;
  ~Handle() {
    if (valid()) sys::calls.closeHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now, so that a failing close is seen as a failure.
  bool close() {
    const BOOL closed = sys::calls.closeHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != 0;
  }

 private:
  HANDLE handle_;
};

// The entry at path opened only to ask about it: no access and every sharing,
// so that no other program's open conflicts with it; folders open too.
Handle openForQuery(const std::filesystem::path& path, DWORD extraFlags = 0) {
  return Handle(sys::calls.createFile(forFileCalls(path).c_str(), 0, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | extraFlags,
                                      nullptr));
}

std::uint64_t sizeOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
}

// Ticks of 100 ns since 1601 as nanoseconds since 1970.
std::int64_t nanosecondsSince1970(std::int64_t ticks) {
  constexpr std::int64_t kTicksTo1970 = 116'444'736'000'000'000;
  return (ticks - kTicksTo1970) * 100;
}

std::int64_t nanosecondsSince1970(const FILETIME& time) {
  return nanosecondsSince1970(
      static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime));
}

// changed: the file's change time (of its data or its attributes), which no
// program can set back as it can the write time; 0 where the system gives none.
policy::FileState stateOf(const BY_HANDLE_FILE_INFORMATION& information, std::int64_t changed = 0) {
  const FILETIME& written = information.ftLastWriteTime;
  return {.ordinary = (information.dwFileAttributes & kNotOrdinary) == 0,
          .volume = information.dwVolumeSerialNumber,
          .index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow,
          .size = sizeOf(information),
          .times = {written.dwHighDateTime, written.dwLowDateTime, changed, 0},
          .changedAt = std::max(nanosecondsSince1970(written),
                                changed == 0 ? 0 : nanosecondsSince1970(changed))};
}

// The change time of the file behind the handle, or 0 where its file system
// keeps none (the call is refused as not supported there).
std::int64_t changeTimeOf(HANDLE file, Action action, Subject subject,
                          const std::filesystem::path& path) {
  FILE_BASIC_INFO basic{};
  if (sys::calls.getFileInformationEx(file, FileBasicInfo, &basic, sizeof basic)) {
    return basic.ChangeTime.QuadPart;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
      error == ERROR_INVALID_FUNCTION) {
    return 0;
  }
  fail(action, subject, path, error);
}

// What the handle is open on. Ordinary only for a disk file whose own
// attributes (those of a link's target) pass too: the path's attributes alone
// would call a device name such as NUL a file. Throws FileError (action on
// subject) when the system cannot tell.
policy::FileState stateOf(HANDLE file, Action action, Subject subject,
                          const std::filesystem::path& path) {
  ::SetLastError(NO_ERROR);
  const DWORD type = sys::calls.getFileType(file);
  if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    fail(action, subject, path, ::GetLastError());
  }
  if (type != FILE_TYPE_DISK) return {};
  BY_HANDLE_FILE_INFORMATION information{};
  if (!sys::calls.getFileInformation(file, &information)) {
    fail(action, subject, path, ::GetLastError());
  }
  return stateOf(information, changeTimeOf(file, action, subject, path));
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return target.parent_path() / temporaryName<wchar_t>(target.filename().native(), generator());
}

DWORD attributesOf(const std::filesystem::path& path) {
  return sys::calls.getFileAttributes(forFileCalls(path).c_str());
}

bool isReadOnlyFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

[[noreturn]] void failReadOnly(const std::filesystem::path& target) {
  throwFinding(Finding::OutputReadOnly, Action::Create, Subject::NewFile, target);
}

[[noreturn]] void failInUse(const std::filesystem::path& target) {
  throwFinding(Finding::OutputInUse, Action::Create, Subject::NewFile, target);
}

// True when some handle on the file forbids deleting it, which is what stops a
// rename over it; asking for DELETE alone meets only that conflict.
bool isHeldWithoutDeleteSharing(const std::filesystem::path& target) {
  Handle probe(sys::calls.createFile(forFileCalls(target).c_str(), DELETE, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return !probe.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// MoveFileExW reports an output held open by another program as a sharing
// violation or, on NTFS as under wine, as plain access denied.
[[noreturn]] void failReplace(const std::filesystem::path& target, DWORD error) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) failInUse(target);
  const DWORD attributes = attributesOf(target);
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      throwFinding(Finding::FolderInOutputsPlace, Action::Create, Subject::NewFile, target);
    }
    if (isReadOnlyFile(attributes)) failReadOnly(target);
    if (isHeldWithoutDeleteSharing(target)) failInUse(target);
    throwFinding(Finding::OutputNotReplaceable, Action::Create, Subject::NewFile, target);
  }
  failCreate(target, error);
}

// Writes the pieces in order to file, through the shared staging.
void writePieces(HANDLE file, std::span<const std::string_view> pieces,
                 const std::filesystem::path& shownPath) {
  policy::writePieces(pieces, [file, &shownPath](const char* bytes, std::size_t size) {
    constexpr std::size_t kChunk = 1u << 24;
    DWORD written = 0;
    if (!sys::calls.writeFile(file, bytes, static_cast<DWORD>(std::min(size, kChunk)), &written,
                              nullptr)) {
      fail(Action::Write, Subject::NewFile, shownPath, ::GetLastError());
    }
    return std::size_t{written};
  });
}

// Sets or clears the file's pending deletion: while it is set, the system
// removes the file when its last handle closes, also when the process is
// killed or crashes, so a run that ends before the rename leaves nothing.
bool markForDeletion(HANDLE file, bool on) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = on ? TRUE : FALSE;
  return sys::calls.setFileInformation(file, FileDispositionInfo, &disposition,
                                       sizeof disposition) != 0;
}

// Held while a temporary file of this process is not marked for deletion, so
// that a console interrupt waits until it is renamed or removed. Nothing done
// under it may load a library or touch the console (the first random number
// loads one): the interrupt waits for it holding the system's console lock.
SRWLOCK unmarkedTemporary = SRWLOCK_INIT;
// The temporary files being written, one per run writing at the moment, for
// the interrupt to mark; under the lock. A free slot holds INVALID_HANDLE_VALUE.
constexpr std::size_t kMostTemporaries = 16;
std::array<HANDLE, kMostTemporaries> filesBeingWritten = [] {
  std::array<HANDLE, kMostTemporaries> slots{};
  slots.fill(INVALID_HANDLE_VALUE);
  return slots;
}();

// Under the lock. With every slot taken (more runs at once than a process
// starts) the file is left to its mark for deletion alone.
void noteBeingWritten(HANDLE file) {
  for (HANDLE& slot : filesBeingWritten) {
    if (slot == INVALID_HANDLE_VALUE) {
      slot = file;
      return;
    }
  }
}

// Under the lock.
void noteNoLongerWritten(HANDLE file) {
  for (HANDLE& slot : filesBeingWritten) {
    if (slot == file) slot = INVALID_HANDLE_VALUE;
  }
}

class InterruptHeldBack {
 public:
  InterruptHeldBack() { ::AcquireSRWLockExclusive(&unmarkedTemporary); }
  InterruptHeldBack(const InterruptHeldBack&) = delete;
  InterruptHeldBack& operator=(const InterruptHeldBack&) = delete;
  ~InterruptHeldBack() { ::ReleaseSRWLockExclusive(&unmarkedTemporary); }
};

// Runs on a thread of its own, holding the system's console lock. Waits out an
// unmarking, close and rename under way, but never for long: the main thread
// may itself wait for the console lock. Ends the process without the exit
// code of libraries, which takes the loader lock that the main thread may
// hold; the system removes the marked temporary file as it closes the handle.
BOOL WINAPI endOnInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  constexpr int kMostMilliseconds = 2000;
  bool held = false;
  for (int waited = 0; !held && waited < kMostMilliseconds; ++waited) {
    held = ::TryAcquireSRWLockExclusive(&unmarkedTemporary) != 0;
    if (!held) ::Sleep(1);
  }
  if (held) {
    for (HANDLE file : filesBeingWritten) {
      if (file != INVALID_HANDLE_VALUE) markForDeletion(file, true);
    }
  }
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return TRUE;
}

// The temporary file, marked for deletion; where the file system cannot mark
// it, the interrupt and the clean-up on failure mark it again or remove it.
HANDLE createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  while (true) {
    temporary = temporaryPathFor(target);
    const std::wstring name = forFileCalls(temporary);
    const InterruptHeldBack held;
    HANDLE file = sys::calls.createFile(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      markForDeletion(file, true);
      noteBeingWritten(file);
      return file;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) failCreate(target, error);
  }
}

// Removes the temporary file, open or closed. Call with the interrupt held back.
void discard(Handle& file, const std::filesystem::path& temporary) {
  noteNoLongerWritten(file.get());
  if (file.valid()) {
    markForDeletion(file.get(), true);
    file.close();
  }
  sys::calls.deleteFile(forFileCalls(temporary).c_str());
}

// The complete, flushed temporary file renamed over target. Call with the
// interrupt held back: from the unmarking on, the file would outlive the process.
void moveInto(Handle& file, const std::filesystem::path& temporary,
              const std::filesystem::path& target) {
  if (!markForDeletion(file.get(), false)) failCreate(target, ::GetLastError());
  noteNoLongerWritten(file.get());
  if (!file.close()) fail(Action::Close, Subject::NewFile, target, ::GetLastError());
  if (!sys::calls.moveFile(forFileCalls(temporary).c_str(), forFileCalls(target).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failReplace(target, ::GetLastError());
  }
}

std::uint64_t ticksOf(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// What a search finds at exactly path (no wildcard in it): its name as the
// folder spells it, its attributes and times. False where nothing is found.
bool findExactly(const std::filesystem::path& path, WIN32_FIND_DATAW& found) {
  const HANDLE search = sys::calls.findFirstFile(forFileCalls(path).c_str(), FindExInfoBasic,
                                                 &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  sys::calls.findClose(search);
  return true;
}

// Whether a failed look at the new file's name says nothing stands there; any
// other error is a failure of the new file.
bool nothingAtOutput(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The attributes of an earlier output at target, or nullopt where none stands there.
std::optional<DWORD> earlierOutputAt(const std::filesystem::path& target) {
  const DWORD attributes = attributesOf(target);
  if (attributes != INVALID_FILE_ATTRIBUTES) return attributes;
  const DWORD error = ::GetLastError();
  if (nothingAtOutput(error)) return std::nullopt;
  failCreate(target, error);
}

// True where the file lies on a fixed local drive, whose file system keeps
// every writer to the share mode. A share's server enforces it for the
// clients of the share, but not always for programs on the server itself, and
// a removable drive may be written elsewhere meanwhile: there the bytes are
// read once more and compared before anything is made of them.
bool onFixedDrive(const std::filesystem::path& path) {
  std::wstring volume(MAX_PATH + 1, L'\0');
  if (!sys::calls.getVolumePathName(forFileCalls(path).c_str(), volume.data(),
                                    static_cast<DWORD>(volume.size()))) {
    return false;
  }
  return sys::calls.getDriveType(volume.c_str()) == DRIVE_FIXED;
}

// Whether another program holds a lock on a part of the file, as editors that
// lock their files do. Windows fails a read of that part; asking first tells
// it also where a read would not (under wine).
bool lockedByAnother(HANDLE file) {
  OVERLAPPED whole{};
  if (sys::calls.lockFile(file, LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
    sys::calls.unlockFile(file, 0, MAXDWORD, MAXDWORD, &whole);
    return false;
  }
  return ::GetLastError() == ERROR_LOCK_VIOLATION;
}

// The scenario behind a handle that shares reading only, so that the open
// fails while a program has the file open for writing, and no program opens
// it for writing, or renames over it, until the handle is closed. On purpose
// unlike POSIX: no non-blocking open (a path on a disk names no pipe here;
// GetFileType tells devices apart) and no lease (the share mode is one).
class WindowsFile final : public policy::OpenFile {
 public:
  WindowsFile(Handle file, std::filesystem::path path)
      : file_(std::move(file)), path_(std::move(path)) {}

  bool keepWritersOut() override { return !lockedByAnother(file_.get()); }
  bool writerAsked() const override { return false; }
  bool writersKeptOut() const override { return onFixedDrive(path_); }
  bool madeUpOnRead() const override { return false; }
  policy::FileState state() const override {
    return stateOf(file_.get(), Action::Read, Subject::Scenario, path_);
  }
  std::optional<std::size_t> readSome(char* buffer, std::size_t size) override {
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
    if (!sys::calls.readFile(file_.get(), buffer, asked, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_LOCK_VIOLATION) return std::nullopt;
      failRead(path_, error);
    }
    return std::size_t{got};
  }
  // Each call names its own offset, so that calls side by side on the one
  // handle never share a file position.
  std::optional<std::size_t> readAt(char* buffer, std::size_t length,
                                    std::uint64_t offset) override {
    std::size_t done = 0;
    while (done < length) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset + done);
      at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
      DWORD got = 0;
      const auto asked = static_cast<DWORD>(std::min<std::size_t>(length - done, DWORD{1} << 30));
      if (!sys::calls.readFile(file_.get(), buffer + done, asked, &got, &at)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_LOCK_VIOLATION) return std::nullopt;
        if (error == ERROR_HANDLE_EOF) break;
        failRead(path_, error);
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

 private:
  Handle file_;
  std::filesystem::path path_;
};

// The name in one case by the invariant table; a name the table cannot map
// stays as it is.
std::wstring inOneCase(std::wstring name, DWORD mapping) {
  if (name.empty()) return name;
  std::wstring mapped(name.size(), L'\0');
  const int size = static_cast<int>(name.size());
  const int got = ::LCMapStringEx(LOCALE_NAME_INVARIANT, mapping, name.data(), size, mapped.data(),
                                  size, nullptr, nullptr, 0);
  return got == size ? mapped : name;
}

}  // namespace

std::wstring forFileCalls(const std::filesystem::path& path) {
  // Folders are limited to MAX_PATH less room for an 8.3 name; keep below both.
  constexpr std::size_t kShortEnough = MAX_PATH - 12;
  const std::wstring& native = path.native();
  if (native.size() < kShortEnough || native.starts_with(LR"(\\?\)") ||
      native.starts_with(LR"(\\.\)")) {
    return native;
  }
  const DWORD needed = ::GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return native;  // the file call reports what is wrong with it
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(native.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return native;
  full.resize(length);
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

bool isOrdinaryFile(const std::filesystem::path& path, Subject subject) {
  if (namesADevice(path.filename().native())) return false;
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;
    fail(Action::Check, subject, path, error);
  }
  if (attributes & kNotOrdinary) return false;
  // No access asked for: this open meets no sharing conflict with other programs.
  const Handle file = openForQuery(path);
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;  // a link whose target is gone
    fail(Action::Check, subject, path, error);
  }
  return stateOf(file.get(), Action::Check, subject, path).ordinary;
}

bool isSpecialFile(const std::filesystem::path& path) {
  if (namesADevice(path.filename().native())) return true;
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;
    fail(Action::Check, Subject::Scenario, path, error);
  }
  constexpr DWORD kCountsAsAbsent =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (attributes & kCountsAsAbsent) return false;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return true;
  const Handle file = openForQuery(path);
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;
    fail(Action::Check, Subject::Scenario, path, error);
  }
  return sys::calls.getFileType(file.get()) != FILE_TYPE_DISK;
}

bool isFolder(const std::filesystem::path& path) {
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;
    fail(Action::Check, Subject::Scenario, path, error);
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

ScenarioRead readWholeFile(const std::filesystem::path& path) {
  return policy::readWholeFile(path);
}

// Permissions: the replaced file's ACL comes from the folder, as the rename
// keeps it today; permissionsFrom has no part in that here.
bool replaceFileAtomically(const std::filesystem::path& target,
                           std::span<const std::string_view> pieces,
                           const std::filesystem::path& /*permissionsFrom*/,
                           const std::function<void()>& beforePlacing) {
  const std::optional<DWORD> earlier = earlierOutputAt(target);
  if (earlier && isReadOnlyFile(*earlier)) failReadOnly(target);
  policy::removeLeftoversFor(target);
  std::filesystem::path temporary;
  Handle file(createTemporary(target, temporary));
  try {
    writePieces(file.get(), pieces, target);
    if (!sys::calls.flushFileBuffers(file.get())) {
      fail(Action::Flush, Subject::NewFile, target, ::GetLastError());
    }
    if (beforePlacing) beforePlacing();
  } catch (...) {
    const InterruptHeldBack held;
    discard(file, temporary);
    throw;
  }
  const InterruptHeldBack held;
  try {
    moveInto(file, temporary, target);
  } catch (...) {
    discard(file, temporary);
    throw;
  }
  return earlier && (*earlier & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::filesystem::path asItStands(const std::filesystem::path& path) {
  WIN32_FIND_DATAW found{};
  if (!findExactly(path, found)) return path;
  return path.parent_path() / found.cFileName;
}

bool isSameFile(const std::filesystem::path& scenario, const std::filesystem::path& output) {
  // The output's entry itself, not what a link there points to, since the
  // rename replaces the entry.
  const Handle existing = openForQuery(output, FILE_FLAG_OPEN_REPARSE_POINT);
  if (!existing.valid()) {
    const DWORD error = ::GetLastError();
    if (nothingAtOutput(error)) return false;
    failCreate(output, error);
  }
  const Handle input = openForQuery(scenario);
  if (!input.valid()) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;
    fail(Action::Check, Subject::Scenario, scenario, error);
  }
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  if (!sys::calls.getFileInformation(existing.get(), &b)) failCreate(output, ::GetLastError());
  if (!sys::calls.getFileInformation(input.get(), &a)) {
    fail(Action::Check, Subject::Scenario, scenario, ::GetLastError());
  }
  return policy::sameIdentity(stateOf(a), stateOf(b));
}

void endRunOnConsoleInterrupt() { ::SetConsoleCtrlHandler(&endOnInterrupt, TRUE); }

Cause causeOf(unsigned long error) { return causeOfError(static_cast<DWORD>(error)); }

SystemCode systemCode(unsigned long error) {
  return {.value = static_cast<long long>(error), .windows = true};
}

bool foldsCase(const std::filesystem::path&) { return true; }

// Upper case, as the file system compares names.
std::wstring caseFolded(std::wstring name) { return inOneCase(std::move(name), LCMAP_UPPERCASE); }

// Lower case, as on other systems, so that _ stands before the letters everywhere.
std::wstring nameOrderKey(std::wstring name) { return inOneCase(std::move(name), LCMAP_LOWERCASE); }

namespace policy {

std::unique_ptr<OpenFile> openForReading(const std::filesystem::path& path, Action action,
                                         bool absentIsAnAnswer) {
  Handle file(sys::calls.createFile(forFileCalls(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return nullptr;
    if (absentIsAnAnswer && meansAbsent(error)) return nullptr;
    fail(action, Subject::Scenario, path, error);
  }
  return std::make_unique<WindowsFile>(std::move(file), path);
}

std::optional<FileState> stateAt(const std::filesystem::path& path) {
  const Handle named = openForQuery(path);
  if (!named.valid()) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return std::nullopt;
    failRead(path, error);
  }
  return stateOf(named.get(), Action::Read, Subject::Scenario, path);
}

std::vector<NativeName> temporaryNamesIn(const std::filesystem::path& folder) {
  std::vector<NativeName> names;
  const std::filesystem::path pattern =
      folder / (L"*" + std::wstring(kTempSuffix.begin(), kTempSuffix.end()));
  WIN32_FIND_DATAW found{};
  const HANDLE search = sys::calls.findFirstFile(forFileCalls(pattern).c_str(), FindExInfoBasic,
                                                 &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (!stemOfTemporaryName<wchar_t>(found.cFileName).empty()) names.emplace_back(found.cFileName);
  } while (sys::calls.findNextFile(search, &found));
  sys::calls.findClose(search);
  return names;
}

// A run holds its temporary open sharing nothing, so an open that shares
// nothing succeeds only on one no run has open: that one goes at once.
void removeIfLeftOver(const std::filesystem::path& path) {
  Handle file(sys::calls.createFile(forFileCalls(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (file.valid()) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (sys::calls.getFileInformation(file.get(), &information) &&
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
      markForDeletion(file.get(), true);  // gone as the handle closes
    }
    return;
  }
  if (::GetLastError() == ERROR_SHARING_VIOLATION) return;  // a run is writing it
  WIN32_FIND_DATAW found{};
  if (!findExactly(path, found) || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  constexpr std::uint64_t kTicksPerSecond = 10'000'000;
  const std::uint64_t oldest =
      ticksOf(now) - kTicksPerSecond * std::chrono::seconds(kLeftoverAge).count();
  if (ticksOf(found.ftLastWriteTime) <= oldest) sys::calls.deleteFile(forFileCalls(path).c_str());
}

void pause(std::chrono::milliseconds duration) {
  sys::calls.sleep(static_cast<DWORD>(duration.count()));
}

std::int64_t wallClockNow() {
  FILETIME now{};
  sys::calls.getSystemTime(&now);
  return nanosecondsSince1970(now);
}

std::chrono::nanoseconds monotonicNow() {
  return std::chrono::milliseconds(sys::calls.getTickCount());
}

void askForLargePages(std::string& /*buffer*/) {}

}  // namespace policy

}  // namespace rumitaku::platform
