// The POSIX calls of a run through the injection.
#include <cerrno>

#include "renumber/platform/posix_calls.h"
#include "tests/robust/fault_calls.h"

namespace rumitaku::robust {

Injection injection;

bool Injection::fails() {
  if (!hits() || fault != Fault::Error) return false;
  ++injected;
  errno = EIO;
  return true;
}

namespace {

namespace sys = platform::sys;

// read and write: an error, an interruption, or only half the bytes moved
// (the call half makes).
template <typename Whole, typename Half>
ssize_t transfer(Whole whole, Half half) {
  if (!injection.hits()) return whole();
  ++injection.injected;
  switch (injection.fault) {
    case Fault::Error:
      errno = EIO;
      return -1;
    case Fault::Interrupted:
      errno = EINTR;
      return -1;
    case Fault::ShortTransfer:
      return half();
  }
  return -1;
}
template <typename Buffer>
ssize_t transfer(ssize_t (*real)(int, Buffer, size_t), int fd, Buffer buffer, size_t size) {
  return transfer([&] { return real(fd, buffer, size); },
                  [&] { return real(fd, buffer, size > 1 ? size / 2 : size); });
}

int failingOpen(const char* path, int flags, mode_t mode) {
  if (injection.refuseNameless != 0 && (flags & O_TMPFILE) == O_TMPFILE) {
    ++injection.namelessRefused;
    errno = injection.refuseNameless;
    return -1;
  }
  if (!injection.fails()) return sys::kRealCalls.open(path, flags, mode);
  if ((flags & O_DIRECTORY) != 0) ++injection.folderSyncsFailed;  // opened only to be synced
  return -1;
}
int failingStat(const char* path, struct stat* status) {
  return injection.fails() ? -1 : sys::kRealCalls.stat(path, status);
}
int failingFstat(int fd, struct stat* status) {
  return injection.fails() ? -1 : sys::kRealCalls.fstat(fd, status);
}
ssize_t failingRead(int fd, void* buffer, size_t size) {
  return transfer(sys::kRealCalls.read, fd, buffer, size);
}
ssize_t failingPread(int fd, void* buffer, size_t size, off_t offset) {
  return injection.fails() ? -1 : sys::kRealCalls.pread(fd, buffer, size, offset);
}
ssize_t failingWrite(int fd, const void* buffer, size_t size) {
  return transfer(sys::kRealCalls.write, fd, buffer, size);
}
// EINVAL says the folder cannot be synced at all, which the run may accept.
int failingFsync(int fd) {
  if (!injection.fails()) return sys::kRealCalls.fsync(fd);
  struct stat status {};
  const int error = errno;
  if (error != EINVAL && sys::kRealCalls.fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ++injection.folderSyncsFailed;
  }
  errno = error;
  return -1;
}
// Linux releases the descriptor even when close reports an error.
int failingClose(int fd) {
  const int result = sys::kRealCalls.close(fd);
  return injection.fails() ? -1 : result;
}
int failingRename(const char* from, const char* to) {
  return injection.fails() ? -1 : sys::kRealCalls.rename(from, to);
}
int failingLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  return injection.fails() ? -1 : sys::kRealCalls.linkat(fromFolder, from, toFolder, to, flags);
}
int failingFchmod(int fd, mode_t mode) {
  return injection.fails() ? -1 : sys::kRealCalls.fchmod(fd, mode);
}
int failingLstat(const char* path, struct stat* status) {
  return injection.fails() ? -1 : sys::kRealCalls.lstat(path, status);
}
DIR* failingOpendir(const char* path) {
  return injection.fails() ? nullptr : sys::kRealCalls.opendir(path);
}
struct dirent* failingReaddir(DIR* folder) {
  return injection.fails() ? nullptr : sys::kRealCalls.readdir(folder);
}
int failingFcntl(int fd, int command, int argument) {
  return injection.fails() ? -1 : sys::kRealCalls.fcntl(fd, command, argument);
}
int failingFstatfs(int fd, struct statfs* system) {
  return injection.fails() ? -1 : sys::kRealCalls.fstatfs(fd, system);
}
int failingFlock(int fd, int operation) {
  return injection.fails() ? -1 : sys::kRealCalls.flock(fd, operation);
}
ssize_t failingGetxattr(const char* path, const char* name, void* value, size_t size) {
  return injection.fails() ? -1 : sys::kRealCalls.getxattr(path, name, value, size);
}
int failingFsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  return injection.fails() ? -1 : sys::kRealCalls.fsetxattr(fd, name, value, size, flags);
}
int failingFremovexattr(int fd, const char* name) {
  return injection.fails() ? -1 : sys::kRealCalls.fremovexattr(fd, name);
}
// The clean-up after a failure is left real: if it failed too, a temporary file
// would stay behind whatever the code did.
constexpr sys::Calls kFailingCalls{.open = &failingOpen,
                                   .stat = &failingStat,
                                   .fstat = &failingFstat,
                                   .read = &failingRead,
                                   .pread = &failingPread,
                                   .write = &failingWrite,
                                   .fsync = &failingFsync,
                                   .close = &failingClose,
                                   .rename = &failingRename,
                                   .unlink = sys::kRealCalls.unlink,
                                   .linkat = &failingLinkat,
                                   .fchmod = &failingFchmod,
                                   .lstat = &failingLstat,
                                   .opendir = &failingOpendir,
                                   .readdir = &failingReaddir,
                                   .closedir = sys::kRealCalls.closedir,
                                   .fcntl = &failingFcntl,
                                   .nanosleep = sys::kRealCalls.nanosleep,
                                   .flock = &failingFlock,
                                   .clock_gettime = sys::kRealCalls.clock_gettime,
                                   .fstatfs = &failingFstatfs,
                                   .getxattr = &failingGetxattr,
                                   .fsetxattr = &failingFsetxattr,
                                   .fremovexattr = &failingFremovexattr};

int noLease(int, int, int) {
  errno = EINVAL;
  return -1;
}

}  // namespace

void useFailingCalls() { sys::calls = kFailingCalls; }
void useRealCalls() { sys::calls = sys::kRealCalls; }
void refuseLeases() { sys::calls.fcntl = &noLease; }

std::vector<Fault> brokenTransfers(bool lasting) {
  if (lasting) return {Fault::ShortTransfer};
  return {Fault::ShortTransfer, Fault::Interrupted};
}

}  // namespace rumitaku::robust
