// The POSIX calls of a run through the injection.
#include <cerrno>
#include <initializer_list>

#include "renumber/platform/posix_calls.h"
#include "tests/robust/fault_calls.h"
#include "tests/robust/test_clock.h"

namespace rumitaku::robust {

// Stands between a run and the system. useFailingCalls fills the platform's call table with
// functions that first ask the one shared Injection whether this call is the one to fail, then
// either set errno and return the call's own failure value or pass on to the real table. The calls
// that ask share a single counter, so failAt picks a place in the whole run, not in one function.
// A test sets injection afresh before each run and reads its counters afterwards.
Injection injection;

namespace {

using Codes = std::initializer_list<unsigned long>;

int codeOf(const Injection& injection) {
  return injection.error == 0 ? EIO : static_cast<int>(injection.error);
}

}  // namespace

bool Injection::fails() {
  // hits() comes first, so the call is counted even where the fault is one for transfers only.
  // With ShortTransfer and failAt = 4, a fourth call that is an fstat runs for real and injected
  // stays 0.
  if (!hits() || fault != Fault::Error) return false;
  ++injected;
  errno = codeOf(*this);
  return true;
}

namespace {

// The codes each call can give, as its manual page lists them; those that tell
// the run something other than a failure (EAGAIN of a lease, EEXIST or ENOENT
// of a link) aside. An interruption only where the call can be interrupted.
constexpr Codes kOpen = {EACCES, EINTR,     ENOMEM, ELOOP,  ENAMETOOLONG, ENOSPC,
                         EDQUOT, EOVERFLOW, EIO,    EMFILE, EROFS};
constexpr Codes kStat = {EACCES, EINTR, ENOMEM, ELOOP, ENAMETOOLONG, EOVERFLOW, EIO};
constexpr Codes kFstat = {EIO, ENOMEM, EOVERFLOW};
constexpr Codes kRead = {EIO, EINTR, EOVERFLOW};
// EFBIG stands in no other list, so a sweep for it counts only write and the calls that take no
// list.
constexpr Codes kWrite = {EIO, EINTR, ENOSPC, EDQUOT, EFBIG};
constexpr Codes kFlush = {EIO, EINTR, ENOSPC, EDQUOT};
constexpr Codes kRename = {EACCES, EIO, ENOSPC, EDQUOT, ELOOP, ENAMETOOLONG, ENOMEM, EROFS, EBUSY};
constexpr Codes kLink = {EACCES, EIO, ENOSPC, EDQUOT, ELOOP, ENAMETOOLONG, ENOMEM, EROFS};
constexpr Codes kChmod = {EIO, EPERM, EROFS};
constexpr Codes kOpenFolder = {EACCES, EMFILE, ENOMEM, ELOOP, ENAMETOOLONG, EIO};
constexpr Codes kListFolder = {EIO};
constexpr Codes kLease = {EACCES, ENOMEM, EIO};
constexpr Codes kFileSystem = {EIO, ENOMEM, EOVERFLOW};

namespace sys = platform::sys;

// read and write: an error, an interruption, or only half the bytes moved
// (the call half makes).
template <typename Whole, typename Half>
ssize_t transfer(Codes fitting, Whole whole, Half half) {
  // For an error, meets() is asked before hits(), so a call that cannot give the code does not
  // advance the count: with ENOSPC a read passes uncounted and a write counts. For the other two
  // faults the list plays no part.
  if ((injection.fault == Fault::Error && !injection.meets(fitting)) || !injection.hits()) {
    return whole();
  }
  ++injection.injected;
  switch (injection.fault) {
    case Fault::Error:
      errno = codeOf(injection);
      return -1;
    case Fault::Interrupted:
      errno = EINTR;
      return -1;
    // Real bytes move here, so the descriptor's offset advances by what is returned and the caller
    // has to go on from there.
    case Fault::ShortTransfer:
      return half();
  }
  return -1;
}
template <typename Buffer>
ssize_t transfer(Codes fitting, ssize_t (*real)(int, Buffer, size_t), int fd, Buffer buffer,
                 size_t size) {
  // A size of 5 asks for 2 bytes. A size of 1 stays whole: half of it would be 0, which a read's
  // caller would take for the end of the file, and a lasting fault would never let a loop advance.
  return transfer(
      fitting, [&] { return real(fd, buffer, size); },
      [&] { return real(fd, buffer, size > 1 ? size / 2 : size); });
}

int failingOpen(const char* path, int flags, mode_t mode) {
  // O_TMPFILE contains the bit of O_DIRECTORY, so the whole mask is compared; a test for any
  // common bit would also refuse a plain folder open.
  if (injection.refuseNameless != 0 && (flags & O_TMPFILE) == O_TMPFILE) {
    ++injection.namelessRefused;
    errno = injection.refuseNameless;
    return -1;
  }
  if (!injection.fails(kOpen)) return sys::kRealCalls.open(path, flags, mode);
  if ((flags & O_DIRECTORY) != 0) ++injection.folderSyncsFailed;  // opened only to be synced
  return -1;
}
int failingStat(const char* path, struct stat* status) {
  return injection.fails(kStat) ? -1 : sys::kRealCalls.stat(path, status);
}
int failingFstat(int fd, struct stat* status) {
  return injection.fails(kFstat) ? -1 : sys::kRealCalls.fstat(fd, status);
}
ssize_t failingRead(int fd, void* buffer, size_t size) {
  return transfer(kRead, sys::kRealCalls.read, fd, buffer, size);
}
ssize_t failingPread(int fd, void* buffer, size_t size, off_t offset) {
  // Meets errors only: under a short or interrupted fault it is counted, yet moves its bytes in
  // full.
  return injection.fails(kRead) ? -1 : sys::kRealCalls.pread(fd, buffer, size, offset);
}
ssize_t failingWrite(int fd, const void* buffer, size_t size) {
  return transfer(kWrite, sys::kRealCalls.write, fd, buffer, size);
}
// EINVAL says the folder cannot be synced at all, which the run may accept.
int failingFsync(int fd) {
  if (!injection.fails(kFlush)) return sys::kRealCalls.fsync(fd);
  struct stat status {};
  // The fstat below may overwrite errno, so the injected code is kept and put back before
  // returning. That fstat is the real one, so it adds nothing to the count.
  const int error = errno;
  if (error != EINVAL && sys::kRealCalls.fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ++injection.folderSyncsFailed;
  }
  errno = error;
  return -1;
}
// Linux releases the descriptor even when close reports an error.
int failingClose(int fd) {
  // Closing first also keeps the injected errno from being overwritten by the real call. Without
  // an injection, fails() leaves errno alone and the real result stands.
  const int result = sys::kRealCalls.close(fd);
  return injection.fails(kFlush) ? -1 : result;
}
int failingRename(const char* from, const char* to) {
  return injection.fails(kRename) ? -1 : sys::kRealCalls.rename(from, to);
}
int failingLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  return injection.fails(kLink) ? -1
                                : sys::kRealCalls.linkat(fromFolder, from, toFolder, to, flags);
}
int failingFchmod(int fd, mode_t mode) {
  return injection.fails(kChmod) ? -1 : sys::kRealCalls.fchmod(fd, mode);
}
int failingLstat(const char* path, struct stat* status) {
  return injection.fails(kStat) ? -1 : sys::kRealCalls.lstat(path, status);
}
DIR* failingOpendir(const char* path) {
  return injection.fails(kOpenFolder) ? nullptr : sys::kRealCalls.opendir(path);
}
struct dirent* failingReaddir(DIR* folder) {
  // A null pointer also marks the end of the folder; only errno tells the two apart, so the caller
  // must clear it before the call.
  return injection.fails(kListFolder) ? nullptr : sys::kRealCalls.readdir(folder);
}
int failingFcntl(int fd, int command, int argument) {
  // The command is not looked at: whatever fcntl is asked to do can meet the lease's codes.
  return injection.fails(kLease) ? -1 : sys::kRealCalls.fcntl(fd, command, argument);
}
int failingFstatfs(int fd, struct statfs* system) {
  return injection.fails(kFileSystem) ? -1 : sys::kRealCalls.fstatfs(fd, system);
}
int failingFlock(int fd, int operation) {
  // Without a list, the call counts and fails for whichever code is being swept. The three
  // extended attribute calls below do the same.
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
                                   .nanosleep = &testPause,
                                   .flock = &failingFlock,
                                   .clock_gettime = &testClockNow,
                                   .fstatfs = &failingFstatfs,
                                   .getxattr = &failingGetxattr,
                                   .fsetxattr = &failingFsetxattr,
                                   .fremovexattr = &failingFremovexattr};

// Never asks the injection, so a refused lease takes no place in the count.
int noLease(int, int, int) {
  errno = EINVAL;
  return -1;
}

}  // namespace

// The scenario, written just before, stays just saved: where no lease is had,
// every run of a sweep meets the quiet time's watch, in pauses that take no time.
void useFailingCalls() {
  sys::calls = kFailingCalls;
  testClock = {};
  // Must follow the reset above, which would wipe the stopped time.
  testClock.wallStoppedAt = realWallClock();
}
void useRealCalls() {
  sys::calls = sys::kRealCalls;
  testClock = {};
}
// Changes one entry of the table in force, so it has to come after useFailingCalls, which replaces
// the whole table.
void refuseLeases() { sys::calls.fcntl = &noLease; }

std::vector<unsigned long> errorClasses(bool lasting) {
  // Holds every code of the lists above; one added to a list but not here would never be swept.
  std::vector<unsigned long> classes = {EIO,          EACCES, EPERM,  ENOMEM,    ELOOP,
                                        ENAMETOOLONG, ENOSPC, EDQUOT, EOVERFLOW, EFBIG,
                                        EMFILE,       EROFS,  EBUSY};
  if (!lasting) classes.push_back(EINTR);
  return classes;
}

std::vector<Fault> brokenTransfers(bool lasting) {
  // The number of faults returned sets the test's lower bound, three transfers for each: 3 when
  // lasting, 6 otherwise.
  if (lasting) return {Fault::ShortTransfer};
  return {Fault::ShortTransfer, Fault::Interrupted};
}

}  // namespace rumitaku::robust
