// The Windows calls of a run through the injection.
#include <windows.h>

#include "renumber/platform/windows_calls.h"
#include "tests/robust/fault_calls.h"

namespace rumitaku::robust {

Injection injection;

bool Injection::fails() {
  if (!hits() || fault != Fault::Error) return false;
  ++injected;
  ::SetLastError(ERROR_GEN_FAILURE);
  return true;
}

namespace {

namespace sys = platform::sys;

// ReadFile and WriteFile: an error, or only half the bytes moved (the call
// half makes). Nothing interrupts a call here.
template <typename Buffer>
BOOL transfer(BOOL(WINAPI* real)(HANDLE, Buffer, DWORD, LPDWORD, LPOVERLAPPED), HANDLE file,
              Buffer buffer, DWORD size, LPDWORD moved, LPOVERLAPPED at) {
  if (!injection.hits()) return real(file, buffer, size, moved, at);
  ++injection.injected;
  if (injection.fault == Fault::ShortTransfer) {
    return real(file, buffer, size > 1 ? size / 2 : size, moved, at);
  }
  ::SetLastError(ERROR_GEN_FAILURE);
  return FALSE;
}

HANDLE WINAPI failingCreateFile(LPCWSTR name, DWORD access, DWORD share,
                                LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                HANDLE pattern) {
  if (injection.fails()) return INVALID_HANDLE_VALUE;
  return sys::kRealCalls.createFile(name, access, share, security, disposition, flags, pattern);
}
DWORD WINAPI failingGetFileType(HANDLE file) {
  return injection.fails() ? FILE_TYPE_UNKNOWN : sys::kRealCalls.getFileType(file);
}
BOOL WINAPI failingGetFileInformation(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
  return injection.fails() ? FALSE : sys::kRealCalls.getFileInformation(file, information);
}
BOOL WINAPI failingReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED at) {
  return transfer(sys::kRealCalls.readFile, file, buffer, size, got, at);
}
BOOL WINAPI failingWriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                             LPOVERLAPPED at) {
  return transfer(sys::kRealCalls.writeFile, file, bytes, size, written, at);
}
BOOL WINAPI failingFlushFileBuffers(HANDLE file) {
  return injection.fails() ? FALSE : sys::kRealCalls.flushFileBuffers(file);
}
// The handle is closed either way, as after a close that reports an error.
BOOL WINAPI failingCloseHandle(HANDLE handle) {
  const BOOL closed = sys::kRealCalls.closeHandle(handle);
  return injection.fails() ? FALSE : closed;
}
DWORD WINAPI failingGetFileAttributes(LPCWSTR name) {
  return injection.fails() ? INVALID_FILE_ATTRIBUTES : sys::kRealCalls.getFileAttributes(name);
}
BOOL WINAPI failingSetFileInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID value,
                                      DWORD size) {
  return injection.fails() ? FALSE : sys::kRealCalls.setFileInformation(file, kind, value, size);
}
BOOL WINAPI failingMoveFile(LPCWSTR from, LPCWSTR to, DWORD flags) {
  return injection.fails() ? FALSE : sys::kRealCalls.moveFile(from, to, flags);
}
HANDLE WINAPI failingFindFirstFile(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found,
                                   FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  if (injection.fails()) return INVALID_HANDLE_VALUE;
  return sys::kRealCalls.findFirstFile(pattern, level, found, search, filter, flags);
}
BOOL WINAPI failingFindNextFile(HANDLE search, LPWIN32_FIND_DATAW found) {
  return injection.fails() ? FALSE : sys::kRealCalls.findNextFile(search, found);
}
BOOL WINAPI failingLockFile(HANDLE file, DWORD flags, DWORD reserved, DWORD low, DWORD high,
                            LPOVERLAPPED at) {
  return injection.fails() ? FALSE : sys::kRealCalls.lockFile(file, flags, reserved, low, high, at);
}
BOOL WINAPI failingGetVolumePathName(LPCWSTR name, LPWSTR volume, DWORD size) {
  return injection.fails() ? FALSE : sys::kRealCalls.getVolumePathName(name, volume, size);
}
UINT WINAPI failingGetDriveType(LPCWSTR root) {
  return injection.fails() ? DRIVE_UNKNOWN : sys::kRealCalls.getDriveType(root);
}

// The clean-up after a failure is left real: if it failed too, a temporary file
// would stay behind whatever the code did. So is the unlock after the probe
// for another program's lock, which would leave the run's own lock behind.
sys::Calls failingCalls() {
  sys::Calls calls = sys::kRealCalls;
  calls.createFile = &failingCreateFile;
  calls.getFileType = &failingGetFileType;
  calls.getFileInformation = &failingGetFileInformation;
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
  return calls;
}

}  // namespace

void useFailingCalls() { sys::calls = failingCalls(); }
void useRealCalls() { sys::calls = sys::kRealCalls; }
void refuseLeases() {}  // no leases here: the read's loop meets every transfer

std::vector<Fault> brokenTransfers(bool /*lasting*/) { return {Fault::ShortTransfer}; }

}  // namespace rumitaku::robust
