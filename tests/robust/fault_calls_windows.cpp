// The Windows calls of a run through the injection.
#include <windows.h>

#include <initializer_list>

#include "renumber/platform/windows_calls.h"
#include "tests/robust/fault_calls.h"

namespace rumitaku::robust {

Injection injection;

namespace {

using Codes = std::initializer_list<unsigned long>;

DWORD codeOf(const Injection& injection) {
  return injection.error == 0 ? ERROR_GEN_FAILURE : static_cast<DWORD>(injection.error);
}

}  // namespace

bool Injection::fails() {
  if (!hits() || fault != Fault::Error) return false;
  ++injected;
  ::SetLastError(codeOf(*this));
  return true;
}

namespace {

// The codes each call can give; those that tell the run something other than
// a failure (a sharing or lock violation, a file that exists) aside.
constexpr Codes kCreate = {ERROR_ACCESS_DENIED,        ERROR_NOT_ENOUGH_MEMORY,
                           ERROR_FILENAME_EXCED_RANGE, ERROR_DISK_FULL,
                           ERROR_GEN_FAILURE,          ERROR_NOT_READY,
                           ERROR_TOO_MANY_OPEN_FILES,  ERROR_NETNAME_DELETED};
constexpr Codes kLook = {ERROR_ACCESS_DENIED, ERROR_NOT_ENOUGH_MEMORY, ERROR_GEN_FAILURE,
                         ERROR_NETNAME_DELETED};
constexpr Codes kAttributes = {ERROR_ACCESS_DENIED,        ERROR_NOT_READY,
                               ERROR_FILENAME_EXCED_RANGE, ERROR_GEN_FAILURE,
                               ERROR_NETNAME_DELETED,      ERROR_NOT_ENOUGH_MEMORY};
constexpr Codes kRead = {ERROR_GEN_FAILURE, ERROR_CRC, ERROR_READ_FAULT, ERROR_NOT_ENOUGH_MEMORY,
                         ERROR_NETNAME_DELETED};
constexpr Codes kWrite = {ERROR_GEN_FAILURE, ERROR_DISK_FULL,         ERROR_HANDLE_DISK_FULL,
                          ERROR_WRITE_FAULT, ERROR_NOT_ENOUGH_MEMORY, ERROR_NETNAME_DELETED};
constexpr Codes kFlush = {ERROR_GEN_FAILURE, ERROR_DISK_FULL, ERROR_WRITE_FAULT};
// A rename refused as access denied is looked into as an output in use or read-only.
constexpr Codes kMove = {ERROR_DISK_FULL, ERROR_GEN_FAILURE, ERROR_WRITE_PROTECT,
                         ERROR_NOT_ENOUGH_MEMORY, ERROR_FILENAME_EXCED_RANGE};
constexpr Codes kOther = {ERROR_GEN_FAILURE, ERROR_NOT_ENOUGH_MEMORY};

namespace sys = platform::sys;

// ReadFile and WriteFile: an error, or only half the bytes moved (the call
// half makes). Nothing interrupts a call here.
template <typename Buffer>
BOOL transfer(Codes fitting, BOOL(WINAPI* real)(HANDLE, Buffer, DWORD, LPDWORD, LPOVERLAPPED),
              HANDLE file, Buffer buffer, DWORD size, LPDWORD moved, LPOVERLAPPED at) {
  if ((injection.fault == Fault::Error && !injection.meets(fitting)) || !injection.hits()) {
    return real(file, buffer, size, moved, at);
  }
  ++injection.injected;
  if (injection.fault == Fault::ShortTransfer) {
    return real(file, buffer, size > 1 ? size / 2 : size, moved, at);
  }
  ::SetLastError(codeOf(injection));
  return FALSE;
}

HANDLE WINAPI failingCreateFile(LPCWSTR name, DWORD access, DWORD share,
                                LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                HANDLE pattern) {
  if (injection.fails(kCreate)) return INVALID_HANDLE_VALUE;
  return sys::kRealCalls.createFile(name, access, share, security, disposition, flags, pattern);
}
DWORD WINAPI failingGetFileType(HANDLE file) {
  return injection.fails(kOther) ? FILE_TYPE_UNKNOWN : sys::kRealCalls.getFileType(file);
}
BOOL WINAPI failingGetFileInformation(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
  return injection.fails(kLook) ? FALSE : sys::kRealCalls.getFileInformation(file, information);
}
BOOL WINAPI failingReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED at) {
  return transfer(kRead, sys::kRealCalls.readFile, file, buffer, size, got, at);
}
BOOL WINAPI failingWriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                             LPOVERLAPPED at) {
  return transfer(kWrite, sys::kRealCalls.writeFile, file, bytes, size, written, at);
}
BOOL WINAPI failingFlushFileBuffers(HANDLE file) {
  return injection.fails(kFlush) ? FALSE : sys::kRealCalls.flushFileBuffers(file);
}
// The handle is closed either way, as after a close that reports an error.
BOOL WINAPI failingCloseHandle(HANDLE handle) {
  const BOOL closed = sys::kRealCalls.closeHandle(handle);
  return injection.fails(kOther) ? FALSE : closed;
}
DWORD WINAPI failingGetFileAttributes(LPCWSTR name) {
  return injection.fails(kAttributes) ? INVALID_FILE_ATTRIBUTES
                                      : sys::kRealCalls.getFileAttributes(name);
}
BOOL WINAPI failingSetFileInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID value,
                                      DWORD size) {
  return injection.fails(kOther) ? FALSE
                                 : sys::kRealCalls.setFileInformation(file, kind, value, size);
}
BOOL WINAPI failingMoveFile(LPCWSTR from, LPCWSTR to, DWORD flags) {
  return injection.fails(kMove) ? FALSE : sys::kRealCalls.moveFile(from, to, flags);
}
HANDLE WINAPI failingFindFirstFile(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found,
                                   FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  if (injection.fails(kOther)) return INVALID_HANDLE_VALUE;
  return sys::kRealCalls.findFirstFile(pattern, level, found, search, filter, flags);
}
BOOL WINAPI failingFindNextFile(HANDLE search, LPWIN32_FIND_DATAW found) {
  return injection.fails(kOther) ? FALSE : sys::kRealCalls.findNextFile(search, found);
}
BOOL WINAPI failingLockFile(HANDLE file, DWORD flags, DWORD reserved, DWORD low, DWORD high,
                            LPOVERLAPPED at) {
  return injection.fails(kOther) ? FALSE
                                 : sys::kRealCalls.lockFile(file, flags, reserved, low, high, at);
}
BOOL WINAPI failingGetVolumePathName(LPCWSTR name, LPWSTR volume, DWORD size) {
  return injection.fails(kOther) ? FALSE : sys::kRealCalls.getVolumePathName(name, volume, size);
}
UINT WINAPI failingGetDriveType(LPCWSTR root) {
  return injection.fails(kOther) ? DRIVE_UNKNOWN : sys::kRealCalls.getDriveType(root);
}
BOOL WINAPI failingGetFileInformationEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID value,
                                        DWORD size) {
  return injection.fails(kLook) ? FALSE
                                : sys::kRealCalls.getFileInformationEx(file, kind, value, size);
}

// Pauses return at once, and the monotonic clock moves only by them.
ULONGLONG pausedMilliseconds = 0;
VOID WINAPI pauseWithoutWaiting(DWORD milliseconds) { pausedMilliseconds += milliseconds; }
ULONGLONG WINAPI pausedTickCount() { return 86'400'000 + pausedMilliseconds; }
// The wall clock stands still: the scenario, written just before, stays just
// saved for every run of a sweep.
FILETIME wallStoppedAt{};
VOID WINAPI stoppedWallClock(LPFILETIME now) { *now = wallStoppedAt; }

// The clean-up after a failure is left real: if it failed too, a temporary file
// would stay behind whatever the code did. So is the unlock after the probe
// for another program's lock, which would leave the run's own lock behind.
sys::Calls failingCalls() {
  sys::Calls calls = sys::kRealCalls;
  calls.createFile = &failingCreateFile;
  calls.getFileType = &failingGetFileType;
  calls.getFileInformation = &failingGetFileInformation;
  calls.getFileInformationEx = &failingGetFileInformationEx;
  calls.readFile = &failingReadFile;
  calls.writeFile = &failingWriteFile;
  calls.flushFileBuffers = &failingFlushFileBuffers;
  calls.closeHandle = &failingCloseHandle;
  calls.getFileAttributes = &failingGetFileAttributes;
  calls.setFileInformation = &failingSetFileInformation;
  calls.moveFile = &failingMoveFile;
  calls.findFirstFile = &failingFindFirstFile;
  calls.findNextFile = &failingFindNextFile;
  calls.lockFile = &failingLockFile;
  calls.getVolumePathName = &failingGetVolumePathName;
  calls.getDriveType = &failingGetDriveType;
  calls.sleep = &pauseWithoutWaiting;
  calls.getTickCount = &pausedTickCount;
  calls.getSystemTime = &stoppedWallClock;
  return calls;
}

}  // namespace

void useFailingCalls() {
  ::GetSystemTimePreciseAsFileTime(&wallStoppedAt);
  sys::calls = failingCalls();
}
void useRealCalls() { sys::calls = sys::kRealCalls; }
void refuseLeases() {}  // no leases here: the read's loop meets every transfer

std::vector<Fault> brokenTransfers(bool /*lasting*/) { return {Fault::ShortTransfer}; }

std::vector<unsigned long> errorClasses(bool /*lasting*/) {
  return {ERROR_GEN_FAILURE,       ERROR_ACCESS_DENIED,
          ERROR_NOT_ENOUGH_MEMORY, ERROR_FILENAME_EXCED_RANGE,
          ERROR_DISK_FULL,         ERROR_HANDLE_DISK_FULL,
          ERROR_NOT_READY,         ERROR_TOO_MANY_OPEN_FILES,
          ERROR_NETNAME_DELETED,   ERROR_CRC,
          ERROR_READ_FAULT,        ERROR_WRITE_FAULT,
          ERROR_WRITE_PROTECT};
}

}  // namespace rumitaku::robust
