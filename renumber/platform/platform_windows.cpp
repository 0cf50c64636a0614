#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>

#include "renumber/messages.h"
#include "renumber/platform/content_digest.h"
#include "renumber/platform/platform.h"
#include "renumber/platform/temporary_name.h"
#include "renumber/platform/windows_path.h"
#include "tests/reference/failure.h"

// Every path goes to the wide (W) calls; nothing here passes through the ANSI
// code page, so Japanese names work whatever the system's code page. A long
// path goes in its \\?\ form (see forFileCalls); messages show it as given.

namespace rumitaku::platform {
namespace {

constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::u16string reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::u16string(kReasonNotFound);
    case ERROR_ACCESS_DENIED:
      return std::u16string(kReasonAccessDenied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::u16string(kReasonInUse);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::u16string(kReasonDiskFull);
    case ERROR_WRITE_PROTECT:
      return std::u16string(kReasonWriteProtected);
    case ERROR_NOT_READY:
      return std::u16string(kReasonDriveNotReady);
    case ERROR_INVALID_DRIVE:
      return std::u16string(kReasonNoDrive);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return std::u16string(kReasonBadName);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::u16string(kReasonPathTooLong);
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
      return std::u16string(kReasonNetworkUnreachable);
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
      return std::u16string(kReasonIoError);
    case ERROR_TOO_MANY_OPEN_FILES:
      return std::u16string(kReasonTooManyOpenFiles);
    default:
      return windowsErrorReason(error);
  }
}

[[noreturn]] void fail(std::u16string_view what, const std::filesystem::path& path, DWORD error) {
  if (path.filename().native().size() > kMaxNameUnits) {
    throw RenumberFailure(fileFailure(what, path, kReasonNameTooLong));
  }
  throw RenumberFailure(fileFailure(what, path, reason(error)));
}

// Errors that say nothing stands at the path, as opposed to a test that could
// not be made (a drive that is not ready, a refused network share).
bool meansAbsent(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
      return true;
    default:
      return false;
  }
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
    if (valid()) ::CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now, so that a failing close is seen as a failure.
  bool close() {
    const BOOL closed = ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != 0;
  }

 private:
  HANDLE handle_;
};

// The entry at path opened only to ask about it: no access and every sharing,
// so that no other program's open conflicts with it; folders open too.
Handle openForQuery(const std::filesystem::path& path, DWORD extraFlags = 0) {
  return Handle(::CreateFileW(forFileCalls(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | extraFlags, nullptr));
}

// A disk file whose own attributes (those of a link's target) pass too; the
// path's attributes alone would call a device name such as NUL a file.
bool isOrdinaryOpenFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& information) {
  if (::GetFileType(file) != FILE_TYPE_DISK) return false;
  if (!::GetFileInformationByHandle(file, &information)) return false;
  return (information.dwFileAttributes & kNotOrdinary) == 0;
}

bool isOrdinaryOpenFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  return isOrdinaryOpenFile(file, information);
}

std::uint64_t sizeOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
}

// Whether two looks found the same file, whatever names (hard links included) led to it.
bool sameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// What tells one state of a file from another: a file that changed while it
// was read differs in one of these before and after.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& before, const BY_HANDLE_FILE_INFORMATION& after) {
  return sameIdentity(before, after) && sizeOf(before) == sizeOf(after) &&
         before.ftLastWriteTime.dwLowDateTime == after.ftLastWriteTime.dwLowDateTime &&
         before.ftLastWriteTime.dwHighDateTime == after.ftLastWriteTime.dwHighDateTime;
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
  static std::mt19937_64 generator{std::random_device{}()};
  return target.parent_path() / temporaryName<wchar_t>(target.filename().native(), generator());
}

DWORD attributesOf(const std::filesystem::path& path) {
  return ::GetFileAttributesW(forFileCalls(path).c_str());
}

bool isReadOnlyFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

[[noreturn]] void failReadOnly(const std::filesystem::path& target) {
  throw RenumberFailure(outputReadOnly(target));
}

[[noreturn]] void failInUse(const std::filesystem::path& target) {
  throw RenumberFailure(outputInUse(target));
}

// True when some handle on the file forbids deleting it, which is what stops a
// rename over it; asking for DELETE alone meets only that conflict.
bool isHeldWithoutDeleteSharing(const std::filesystem::path& target) {
  Handle probe(::CreateFileW(forFileCalls(target).c_str(), DELETE, kShareAll, nullptr,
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
      throw RenumberFailure(folderInOutputsPlace(target));
    }
    if (isReadOnlyFile(attributes)) failReadOnly(target);
    if (isHeldWithoutDeleteSharing(target)) failInUse(target);
    throw RenumberFailure(outputNotReplaceable(target));
  }
  fail(kCannotCreateOutput, target, error);
}

void writeAll(HANDLE file, std::string_view bytes, const std::filesystem::path& shownPath) {
  constexpr std::size_t kChunk = 1u << 24;
  while (!bytes.empty()) {
    const DWORD size = static_cast<DWORD>(std::min(bytes.size(), kChunk));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), size, &written, nullptr)) {
      fail(kCannotWriteOutput, shownPath, ::GetLastError());
    }
    bytes.remove_prefix(written);
  }
}

// The pieces in order through a staging buffer of 1 MiB: few calls for many
// small pieces, and large ones written from where they lie.
void writeAll(HANDLE file, std::span<const std::string_view> pieces,
              const std::filesystem::path& shownPath) {
  if (pieces.size() == 1) return writeAll(file, pieces[0], shownPath);
  constexpr std::size_t kStaging = std::size_t{1} << 20;
  std::string staged;
  staged.reserve(kStaging);
  for (const std::string_view piece : pieces) {
    const bool direct = piece.size() >= kStaging / 2;
    // What is staged comes before a piece written from where it lies.
    if (staged.size() + piece.size() > kStaging || (direct && !staged.empty())) {
      writeAll(file, staged, shownPath);
      staged.clear();
    }
    if (direct) {
      writeAll(file, piece, shownPath);
    } else {
      staged.append(piece);
    }
  }
  writeAll(file, staged, shownPath);
}

// Sets or clears the file's pending deletion: while it is set, the system
// removes the file when its last handle closes, also when the process is
// killed or crashes, so a run that ends before the rename leaves nothing.
bool markForDeletion(HANDLE file, bool on) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = on ? TRUE : FALSE;
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// Held while a temporary file of this process is not marked for deletion, so
// that a console interrupt waits until it is renamed or removed. Nothing done
// under it may load a library or touch the console (the first random number
// loads one): the interrupt waits for it holding the system's console lock.
SRWLOCK unmarkedTemporary = SRWLOCK_INIT;
// The temporary file being written, for the interrupt to mark; under the lock.
HANDLE fileBeingWritten = INVALID_HANDLE_VALUE;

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
  if (held && fileBeingWritten != INVALID_HANDLE_VALUE) markForDeletion(fileBeingWritten, true);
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
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      markForDeletion(file, true);
      fileBeingWritten = file;
      return file;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      fail(kCannotCreateOutput, target, error);
    }
  }
}

// Removes the temporary file, open or closed. Call with the interrupt held back.
void discard(Handle& file, const std::filesystem::path& temporary) {
  fileBeingWritten = INVALID_HANDLE_VALUE;
  if (file.valid()) {
    markForDeletion(file.get(), true);
    file.close();
  }
  ::DeleteFileW(forFileCalls(temporary).c_str());
}

// The complete, flushed temporary file renamed over target. Call with the
// interrupt held back: from the unmarking on, the file would outlive the process.
void moveInto(Handle& file, const std::filesystem::path& temporary,
              const std::filesystem::path& target) {
  if (!markForDeletion(file.get(), false)) fail(kCannotCreateOutput, target, ::GetLastError());
  fileBeingWritten = INVALID_HANDLE_VALUE;
  if (!file.close()) fail(kCannotCloseOutput, target, ::GetLastError());
  if (!::MoveFileExW(forFileCalls(temporary).c_str(), forFileCalls(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failReplace(target, ::GetLastError());
  }
}

std::uint64_t ticksOf(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Removes what killed runs for target left: its temporaries not written to
// for a while. One still open in a run is refused by its share mode anyway.
void removeLeftoversFor(const std::filesystem::path& target) {
  const std::wstring outputName = target.filename().native();
  const std::filesystem::path pattern =
      target.parent_path() / (temporaryNameStem<wchar_t>(outputName) + L"*" +
                              std::wstring(kTempSuffix.begin(), kTempSuffix.end()));
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileExW(forFileCalls(pattern).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  constexpr std::uint64_t kTicksPerSecond = 10'000'000;
  const std::uint64_t oldest =
      ticksOf(now) - kTicksPerSecond * std::chrono::seconds(kLeftoverAge).count();
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (!isTemporaryNameFor<wchar_t>(found.cFileName, outputName)) continue;
    if (ticksOf(found.ftLastWriteTime) > oldest) continue;
    ::DeleteFileW(forFileCalls(target.parent_path() / found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// Hands everything from file to take, in pieces of a small buffer. False when
// another program holds a lock on a part of the file, as editors that lock
// their files do.
template <typename Take>
bool forEachPiece(HANDLE file, const std::filesystem::path& path, Take take) {
  constexpr DWORD kChunk = DWORD{1} << 16;
  const std::unique_ptr<char[]> chunk(new char[kChunk]);
  while (true) {
    DWORD got = 0;
    if (!::ReadFile(file, chunk.get(), kChunk, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_LOCK_VIOLATION) return false;
      fail(kCannotReadScenario, path, error);
    }
    if (got == 0) return true;
    take(std::string_view(chunk.get(), got));
  }
}

// Appends everything from file to bytes, so that bytes is never filled with
// zeros first. False where a part of the file is locked.
bool appendToEnd(HANDLE file, std::string& bytes, const std::filesystem::path& path) {
  return forEachPiece(file, path, [&bytes](std::string_view piece) { bytes.append(piece); });
}

// After the read, the path must still name the file that was read.
bool pathStillNames(const std::filesystem::path& path, const BY_HANDLE_FILE_INFORMATION& read) {
  const Handle named = openForQuery(path);
  if (!named.valid()) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;
    fail(kCannotReadScenario, path, error);
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(named.get(), &information)) {
    fail(kCannotReadScenario, path, ::GetLastError());
  }
  return sameIdentity(information, read);
}

// True where the file lies on a fixed local drive, whose file system keeps
// every writer to the share mode. A share's server enforces it for the
// clients of the share, but not always for programs on the server itself, and
// a removable drive may be written elsewhere meanwhile: there the bytes are
// read once more and compared before anything is made of them.
bool onFixedDrive(const std::filesystem::path& path) {
  std::wstring volume(MAX_PATH + 1, L'\0');
  if (!::GetVolumePathNameW(forFileCalls(path).c_str(), volume.data(),
                            static_cast<DWORD>(volume.size()))) {
    return false;
  }
  return ::GetDriveTypeW(volume.c_str()) == DRIVE_FIXED;
}

// Whether another program holds a lock on a part of the file, as editors that
// lock their files do. Windows fails a read of that part; asking first tells
// it also where a read would not (under wine).
bool lockedByAnother(HANDLE file) {
  OVERLAPPED whole{};
  if (::LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
    ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    return false;
  }
  return ::GetLastError() == ERROR_LOCK_VIOLATION;
}

Handle openSharingReadOnly(const std::filesystem::path& path) {
  return Handle(::CreateFileW(forFileCalls(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// Fills buffer from offset on; false where the file ends first or a part of
// it is locked.
bool readAt(HANDLE file, char* buffer, std::size_t length, std::uint64_t offset,
            const std::filesystem::path& path) {
  while (length > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(length, DWORD{1} << 30));
    if (!::ReadFile(file, buffer, asked, &got, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_HANDLE_EOF) return false;
      fail(kCannotReadScenario, path, error);
    }
    if (got == 0) return false;
    buffer += got;
    length -= got;
    offset += got;
  }
  return true;
}

// Reads the file at path once more, from a handle of its own: true when it
// is still the file read, in the same state, and its bytes give the same digest.
bool readAgainGivesTheSame(const std::filesystem::path& path,
                           const BY_HANDLE_FILE_INFORMATION& read,
                           const ContentDigest::Value& digest) {
  const Handle file = openSharingReadOnly(path);
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || meansAbsent(error)) {
      return false;
    }
    fail(kCannotReadScenario, path, error);
  }
  bool unlocked = true;
  const std::optional<ContentDigest::Value> again =
      digestFromTheEnd(sizeOf(read), [&](char* buffer, std::size_t length, std::uint64_t offset) {
        unlocked = unlocked && readAt(file.get(), buffer, length, offset, path);
        return unlocked;
      });
  BY_HANDLE_FILE_INFORMATION now{};
  if (!::GetFileInformationByHandle(file.get(), &now)) {
    fail(kCannotReadScenario, path, ::GetLastError());
  }
  return sameFile(read, now) && again == digest;
}

// The file as read, its handle held until the run has made what it makes of
// it: the share mode lets no writer in meanwhile on a fixed drive; elsewhere
// the digest of the bytes is compared with a second read.
class HeldScenario final : public ScenarioHold {
 public:
  HeldScenario(Handle file, const BY_HANDLE_FILE_INFORMATION& read, std::filesystem::path path,
               std::optional<ContentDigest::Value> digest)
      : file_(std::move(file)), read_(read), path_(std::move(path)), digest_(digest) {}

  bool stillAsRead() const override {
    BY_HANDLE_FILE_INFORMATION now{};
    if (!::GetFileInformationByHandle(file_.get(), &now)) {
      fail(kCannotReadScenario, path_, ::GetLastError());
    }
    if (!sameFile(read_, now) || !pathStillNames(path_, now)) return false;
    return !digest_ || readAgainGivesTheSame(path_, read_, *digest_);
  }

 private:
  Handle file_;
  BY_HANDLE_FILE_INFORMATION read_;
  std::filesystem::path path_;
  std::optional<ContentDigest::Value> digest_;
};

// The whole file, or nothing while another program has it open for writing or
// locked: the caller tries again. Sharing reading only, so that the open fails
// while a program has the file open for writing, and no program opens it for
// writing, or renames over it, until the handle is closed. The bytes go into a
// buffer of the run's own. On purpose unlike POSIX: no non-blocking open (a
// path on a disk names no pipe here; GetFileType tells devices apart).
std::optional<ScenarioRead> readUnlessBeingWritten(const std::filesystem::path& path) {
  Handle file = openSharingReadOnly(path);
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return std::nullopt;
    fail(kCannotOpenScenario, path, error);
  }
  BY_HANDLE_FILE_INFORMATION before{};
  if (!isOrdinaryOpenFile(file.get(), before)) throw RenumberRefusal(scenarioNotOrdinary(path));
  if (lockedByAnother(file.get())) return std::nullopt;
  std::string bytes;
  // One byte of room beyond the size shows the end without a further grow.
  bytes.reserve(static_cast<std::size_t>(sizeOf(before)) + 1);
  if (!appendToEnd(file.get(), bytes, path)) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION after{};
  if (!::GetFileInformationByHandle(file.get(), &after)) {
    fail(kCannotReadScenario, path, ::GetLastError());
  }
  if (bytes.size() != sizeOf(before) || !sameFile(before, after) || !pathStillNames(path, after)) {
    throw RenumberRefusal(scenarioChangedWhileRead(path));
  }
  std::optional<ContentDigest::Value> digest;
  if (!onFixedDrive(path)) {
    ContentDigest read;
    read.add(bytes);
    digest = read.value();
  }
  return ScenarioRead{
      .bytes = ScenarioBytes(std::move(bytes)),
      .hold = std::make_unique<const HeldScenario>(std::move(file), after, path, digest)};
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

bool isOrdinaryFile(const std::filesystem::path& path) {
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;
    fail(kCannotCheckScenario, path, error);
  }
  if (attributes & kNotOrdinary) return false;
  // No access asked for: this open meets no sharing conflict with other programs.
  const Handle file = openForQuery(path);
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;  // a link whose target is gone
    fail(kCannotCheckScenario, path, error);
  }
  return isOrdinaryOpenFile(file.get());
}

bool isSpecialFile(const std::filesystem::path& path) {
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  constexpr DWORD kCountsAsAbsent =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (attributes & kCountsAsAbsent) return false;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return true;
  const Handle file = openForQuery(path);
  return file.valid() && ::GetFileType(file.get()) != FILE_TYPE_DISK;
}

ScenarioRead readWholeFile(const std::filesystem::path& path) {
  for (int attempt = 1;; ++attempt) {
    if (std::optional<ScenarioRead> read = readUnlessBeingWritten(path)) return *std::move(read);
    if (attempt == kReadAttempts) throw RenumberRefusal(scenarioBeingWritten(path));
    ::Sleep(static_cast<DWORD>(kReadPause.count()));
  }
}

// Permissions: the replaced file's ACL comes from the folder, as the rename
// keeps it today; permissionsFrom has no part in that here.
void replaceFileAtomically(const std::filesystem::path& target,
                           std::span<const std::string_view> pieces,
                           const std::filesystem::path& /*permissionsFrom*/,
                           const std::function<void()>& beforePlacing) {
  if (isReadOnlyFile(attributesOf(target))) failReadOnly(target);
  removeLeftoversFor(target);
  std::filesystem::path temporary;
  Handle file(createTemporary(target, temporary));
  try {
    writeAll(file.get(), pieces, target);
    if (!::FlushFileBuffers(file.get())) {
      fail(kCannotFlushOutput, target, ::GetLastError());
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
}

bool isSameFile(const std::filesystem::path& scenario, const std::filesystem::path& output) {
  // The output's entry itself, not what a link there points to, since the
  // rename replaces the entry.
  const Handle input = openForQuery(scenario);
  const Handle existing = openForQuery(output, FILE_FLAG_OPEN_REPARSE_POINT);
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  return input.valid() && existing.valid() && ::GetFileInformationByHandle(input.get(), &a) &&
         ::GetFileInformationByHandle(existing.get(), &b) && sameIdentity(a, b);
}

void endRunOnConsoleInterrupt() { ::SetConsoleCtrlHandler(&endOnInterrupt, TRUE); }

std::u16string errorReason(unsigned long error) { return reason(static_cast<DWORD>(error)); }

}  // namespace rumitaku::platform
