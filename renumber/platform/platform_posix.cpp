#include <signal.h>
#include <sys/mman.h>
#if defined(__linux__)
#include <malloc.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "renumber/file_problem.h"
#include "renumber/platform/access_list.h"
#include "renumber/platform/file_policy.h"
#include "renumber/platform/platform.h"
#include "renumber/platform/posix_calls.h"
#include "renumber/platform/temporary_name.h"

namespace rumitaku::platform {
namespace {

#if defined(M_MMAP_THRESHOLD)
// Blocks of 128 KiB and more come from the system and go back to it when
// freed. By default glibc raises that bound to the largest block freed; the
// fall-back passes' rows freed after that stayed in the heap while the next
// rows took new pages: 1.47 × a 201 MB file at the peak, against 1.30 × so.
[[maybe_unused]] const bool largeBlocksGoBack = ::mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
#endif

Cause causeOfError(int error) {
  switch (error) {
    case ENOENT:
      return Cause::Absent;
    case ENOTDIR:
      return Cause::NotAFolder;
    case EACCES:
    case EPERM:
      return Cause::Denied;
    case EISDIR:
      return Cause::FolderOfThatName;
    case ENOSPC:
      return Cause::NoSpace;
    case EDQUOT:
      return Cause::QuotaReached;
    case EROFS:
      return Cause::ReadOnlyPlace;
    case ENAMETOOLONG:
      return Cause::PathTooLong;
    case ELOOP:
      return Cause::TooManyLinks;
    case EIO:
      return Cause::IoError;
    case EFBIG:
      return Cause::FileTooLarge;
    case EMFILE:
    case ENFILE:
      return Cause::TooManyOpenFiles;
    case EINTR:
      return Cause::Interrupted;
    case ENOMEM:
      return Cause::SystemOutOfMemory;
    case EOVERFLOW:
      return Cause::TooLargeForSystem;
    case ESTALE:
      return Cause::StaleHandle;
    case ENXIO:
    case ENODEV:
      return Cause::DeviceGone;
    case ETIMEDOUT:
      return Cause::TimedOut;
    case EBUSY:
    case ETXTBSY:
      return Cause::Busy;
    default:
      return Cause::Other;
  }
}

[[noreturn]] void fail(Action action, Subject subject, const std::filesystem::path& path,
                       int error) {
  const bool nameTooLong = error == ENAMETOOLONG && path.filename().native().size() > kMaxNameUnits;
  policy::failCall(action, subject, path, nameTooLong ? Cause::NameTooLong : causeOfError(error),
                   SystemCode{.value = error, .windows = false});
}

[[noreturn]] void failRead(const std::filesystem::path& path, int error) {
  fail(Action::Read, Subject::Scenario, path, error);
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) sys::calls.close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close is seen as a failure.
  int close() {
    const int result = sys::calls.close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::int64_t nanosecondsOf(const timespec& time) {
  constexpr std::int64_t kPerSecond = 1'000'000'000;
  return static_cast<std::int64_t>(time.tv_sec) * kPerSecond + time.tv_nsec;
}

policy::FileState stateOf(const struct stat& status) {
  return {.ordinary = S_ISREG(status.st_mode),
          .volume = static_cast<std::uint64_t>(status.st_dev),
          .index = static_cast<std::uint64_t>(status.st_ino),
          .size = static_cast<std::uint64_t>(status.st_size),
          .times = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
                    status.st_ctim.tv_nsec},
          .changedAt = std::max(nanosecondsOf(status.st_mtim), nanosecondsOf(status.st_ctim))};
}

// A call the system broke off by a signal before it did anything (EINTR),
// asked again: stat, open and the other looks may be.
template <typename Call>
auto retried(const Call& call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

int statOf(const std::filesystem::path& path, struct stat& status) {
  return retried([&] { return sys::calls.stat(path.c_str(), &status); });
}

int openOf(const std::filesystem::path& path, int flags) {
  return retried([&] { return sys::calls.open(path.c_str(), flags, 0); });
}

bool meansAbsent(int error) { return error == ENOENT || error == ENOTDIR; }

// The lease-break signal, SIGIO, ends the process by default. Once a lease was
// taken it may still arrive after the read, on any thread, so the handler that
// ignores it stays; the lease itself tells of the break. A disposition someone
// else chose is left alone.
extern "C" void leaseBreakSeen(int /*signal*/) {}

void catchLeaseBreaks() {
  static const bool done = [] {
    struct sigaction current {};
    if (::sigaction(SIGIO, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0) {
      return false;
    }
    struct sigaction action {};
    action.sa_handler = &leaseBreakSeen;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGIO, &action, nullptr) == 0;
  }();
  (void)done;
}

enum class Lease { Held, WriterHasTheFile, NotHere };

// A read lease: refused while anyone has the file open for writing, and while
// it is held, a writer's open waits until it is given back (the descriptor
// closed) and the lease shows the break. Where the system gives none (another
// owner, a file system without leases), the checks of size and time remain.
Lease takeReadLease(int fd) {
#ifdef F_SETLEASE
  catchLeaseBreaks();
  if (sys::calls.fcntl(fd, F_SETLEASE, F_RDLCK) == 0) return Lease::Held;
  if (errno == EAGAIN) return Lease::WriterHasTheFile;
#else
  (void)fd;
#endif
  return Lease::NotHere;
}

// True when a writer has asked for the file since the lease was taken.
bool leaseBroken(int fd, const std::filesystem::path& path) {
#ifdef F_SETLEASE
  const int lease = sys::calls.fcntl(fd, F_GETLEASE, 0);
  if (lease < 0) failRead(path, errno);
  return lease != F_RDLCK;
#else
  (void)fd;
  (void)path;
  return false;
#endif
}

// Local file systems whose leases see every writer. Elsewhere (FUSE, NFS,
// SMB, 9p, ramfs and the like) a writer on another machine, or behind the
// mount, is not kept out by a lease, so the bytes are read once more and
// compared before anything is made of them.
bool leasesSeeEveryWriter(int fd) {
#if defined(__linux__)
  struct statfs system {};
  if (sys::calls.fstatfs(fd, &system) != 0) return false;
  switch (static_cast<unsigned long>(system.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0xCA451A4E:  // bcachefs
    case 0x4D44:      // vfat, msdos
    case 0x2011BAB0:  // exfat
    case 0x7366746E:  // ntfs3
      return true;
    default:
      return false;
  }
#else
  (void)fd;
  return false;
#endif
}

// File systems whose files the kernel makes up as they are read: a size of 0
// or 4096 says nothing of what a read gives.
bool madeUpByTheKernel(int fd, const std::filesystem::path& path) {
#if defined(__linux__)
  struct statfs system {};
  if (sys::calls.fstatfs(fd, &system) != 0) failRead(path, errno);
  switch (static_cast<unsigned long>(system.f_type)) {
    case 0x9FA0:      // proc
    case 0x62656572:  // sysfs
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x73636673:  // securityfs
    case 0x27E0EB:    // cgroup
    case 0x63677270:  // cgroup2
    case 0x62656570:  // configfs
    case 0xCAFE4A11:  // bpf
    case 0x6E736673:  // nsfs
    case 0x42494E4D:  // binfmt_misc
    case 0xDE5E81E4:  // efivarfs
    case 0x67596969:  // rpc_pipefs
      return true;
    default:
      return false;
  }
#else
  (void)fd;
  (void)path;
  return false;
#endif
}

// The scenario behind a descriptor, under a read lease once one is taken.
class PosixFile final : public policy::OpenFile {
 public:
  PosixFile(Descriptor file, std::filesystem::path path)
      : file_(std::move(file)), path_(std::move(path)) {}

  bool keepWritersOut() override {
    lease_ = takeReadLease(file_.get());
    return lease_ != Lease::WriterHasTheFile;
  }
  bool writerAsked() const override {
    return lease_ == Lease::Held && leaseBroken(file_.get(), path_);
  }
  bool writersKeptOut() const override {
    return lease_ == Lease::Held && leasesSeeEveryWriter(file_.get());
  }
  bool madeUpOnRead() const override { return madeUpByTheKernel(file_.get(), path_); }
  policy::FileState state() const override {
    struct stat status {};
    if (sys::calls.fstat(file_.get(), &status) != 0) failRead(path_, errno);
    return stateOf(status);
  }
  std::optional<std::size_t> readSome(char* buffer, std::size_t size) override {
    while (true) {
      const ssize_t n = sys::calls.read(file_.get(), buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) failRead(path_, errno);
    }
  }
  std::optional<std::size_t> readAt(char* buffer, std::size_t length,
                                    std::uint64_t offset) override {
    std::size_t done = 0;
    while (done < length) {
      const ssize_t got = sys::calls.pread(file_.get(), buffer + done, length - done,
                                           static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        failRead(path_, errno);
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

 private:
  Descriptor file_;
  std::filesystem::path path_;
  Lease lease_ = Lease::NotHere;
};

// The signals that end a process at a user's or the system's request, and the
// one a console write gets once its reader has gone, while other runs of the
// process may be writing. While named temporary files stand in a folder, they
// remove them first.
constexpr std::array<int, 4> kEndingSignals{SIGTERM, SIGINT, SIGHUP, SIGPIPE};

// Several runs may write at once, each with at most one named temporary file
// standing; a slot holds its name, null when free.
constexpr std::size_t kMostTemporaries = 16;
std::array<std::atomic<const char*>, kMostTemporaries> namesToRemove{};
// Set by the handler before it looks at the slots; from then on no run names
// a file. Never cleared, since the process is ending.
std::atomic<bool> endingSeen{false};
// Runs between checking endingSeen and arming the name they gave a file: the
// handler waits for them, since a signal on another thread may land in there.
std::atomic<int> namingUnderWay{0};
std::array<struct sigaction, kEndingSignals.size()> previousActions{};
static_assert(std::atomic<const char*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

// Two seconds at most, though what is waited for is a single open or link.
constexpr int kNamingWaits = 20'000;
constexpr timespec kNamingPause{0, 100'000};

// Async-signal-safe: unlink and nanosleep only.
void removeStandingTemporaries() {
  endingSeen.store(true);
  for (int wait = 0; wait < kNamingWaits && namingUnderWay.load() > 0; ++wait) {
    ::nanosleep(&kNamingPause, nullptr);
  }
  for (const std::atomic<const char*>& slot : namesToRemove) {
    if (const char* name = slot.load()) ::unlink(name);
  }
}

// Async-signal-safe: unlink, nanosleep, sigaction and raise only. The signal
// is blocked while this runs, so the raise lands once it returns, under the
// old action.
extern "C" void removeTemporariesAndEnd(int signal) {
  removeStandingTemporaries();
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
  }
  ::raise(signal);
}

// Holds the ending signals back for its lifetime, so that a file is created or
// removed and its name armed or disarmed as one step.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : kEndingSignals) sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_{};
};

// Installs the removing handler once, for the rest of the process: a run of
// a folder sets no disposition per file. A signal the process ignores (as
// under nohup) stays ignored; while no name is armed the handler ends the
// process as the action before it would.
void removeTemporariesOnSignals() {
  static const bool installed = [] {
    const SignalsHeld held;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
      if (previousActions[i].sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = &removeTemporariesAndEnd;
      sigemptyset(&action.sa_mask);
      for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
      ::sigaction(kEndingSignals[i], &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

// Arms the removal of one temporary name for its lifetime, in a slot of its own.
class RemovalOnSignal {
 public:
  RemovalOnSignal() { removeTemporariesOnSignals(); }
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;
  ~RemovalOnSignal() {
    const SignalsHeld held;
    disarm();
  }
  // Call with the signals held and a NamingTemporary alive, right after the
  // file came into being. With every slot taken (more runs at once than a
  // process starts) the name is left to a later run's sweep of leftovers.
  void arm(const std::string& name) {
    for (std::atomic<const char*>& slot : namesToRemove) {
      const char* free = nullptr;
      if (slot.compare_exchange_strong(free, name.c_str())) {
        slot_ = &slot;
        break;
      }
    }
  }
  void disarm() {
    if (slot_ != nullptr) slot_->store(nullptr);
    slot_ = nullptr;
  }

 private:
  std::atomic<const char*>* slot_ = nullptr;
};

// Alive while a run gives a file its temporary name and arms its removal.
class NamingTemporary {
 public:
  NamingTemporary() { namingUnderWay.fetch_add(1); }
  NamingTemporary(const NamingTemporary&) = delete;
  NamingTemporary& operator=(const NamingTemporary&) = delete;
  ~NamingTemporary() { namingUnderWay.fetch_sub(1); }
  // False once an ending signal has come: the handler may have looked at the
  // slots already, so no file may be named any more.
  bool allowed() const { return !endingSeen.load(); }
};

// SIGXFSZ ignored from the first write on, so that a write past the
// file-size limit fails with EFBIG and is reported instead of ending the
// process. Once for the process: a folder's run sets it once.
void ignoreFileSizeSignal() {
  static const bool ignored = [] {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return ::sigaction(SIGXFSZ, &ignore, nullptr) == 0;
  }();
  (void)ignored;
}

// Writes the pieces in order to fd, through the shared staging.
void writePieces(int fd, std::span<const std::string_view> pieces,
                 const std::filesystem::path& shownPath) {
  policy::writePieces(pieces, [fd, &shownPath](const char* bytes, std::size_t size) {
    while (true) {
      const ssize_t written = sys::calls.write(fd, bytes, size);
      if (written >= 0) return static_cast<std::size_t>(written);
      if (errno != EINTR) fail(Action::Write, Subject::NewFile, shownPath, errno);
    }
  });
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return target.parent_path() / temporaryName<char>(target.filename().native(), generator());
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// What stands at the new file's path, or nullopt where nothing does; any
// other failed look is a failure of the new file. A link there is looked
// through unless ownEntry.
std::optional<struct stat> lookAtOutput(const std::filesystem::path& target, bool ownEntry) {
  struct stat status {};
  const int result = retried([&] {
    return ownEntry ? sys::calls.lstat(target.c_str(), &status)
                    : sys::calls.stat(target.c_str(), &status);
  });
  if (result == 0) return status;
  if (meansAbsent(errno)) return std::nullopt;
  fail(Action::Create, Subject::NewFile, target, errno);
}

// The permission bits the new file is created with and, when an earlier output
// stands at target, the bits and the access ACL it must be given: the earlier
// output's, never wider than the scenario's. An earlier output that nobody may
// write to is not silently replaced.
struct Permissions {
  mode_t create = 0666;
  std::optional<mode_t> keep;
  std::optional<std::string> accessList;
};

#if defined(__linux__)
// The earlier output's access ACL narrowed to limit, or nullopt where it has
// none or its file system keeps none.
std::optional<std::string> accessListOf(const std::filesystem::path& target, mode_t limit) {
  std::string value;
  while (true) {
    const ssize_t size = retried(
        [&] { return sys::calls.getxattr(target.c_str(), kAccessListAttribute, nullptr, 0); });
    ssize_t got = size;
    if (size > 0) {
      value.resize(static_cast<std::size_t>(size));
      got = retried([&] {
        return sys::calls.getxattr(target.c_str(), kAccessListAttribute, value.data(),
                                   value.size());
      });
    }
    if (got >= 0) break;
    if (errno == ERANGE) continue;  // it grew between the two looks
    if (errno == ENODATA || errno == EOPNOTSUPP || meansAbsent(errno)) return std::nullopt;
    fail(Action::Create, Subject::NewFile, target, errno);
  }
  if (value.empty()) return std::nullopt;
  if (!narrowAccessList(value, limit)) fail(Action::Create, Subject::NewFile, target, EINVAL);
  return value;
}
#endif

Permissions permissionsFor(const std::filesystem::path& target,
                           const std::filesystem::path& permissionsFrom) {
  Permissions permissions;
  mode_t limit = kPermissionBits;
  if (!permissionsFrom.empty()) {
    struct stat status {};
    if (statOf(permissionsFrom, status) != 0) {
      failRead(permissionsFrom, errno);
    }
    permissions.create = limit = status.st_mode & kPermissionBits;
  }
  const std::optional<struct stat> earlier = lookAtOutput(target, false);
  if (earlier && S_ISREG(earlier->st_mode)) {
    if ((earlier->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      throwFinding(Finding::OutputReadOnly, Action::Create, Subject::NewFile, target);
    }
    permissions.keep = earlier->st_mode & limit;
#if defined(__linux__)
    permissions.accessList = accessListOf(target, limit);
#endif
  }
  return permissions;
}

// Gives the new file behind fd the earlier output's permissions, before a
// byte is written, so that its flush makes them durable too. Where no earlier
// output stood, the open's bits less the umask stay.
void setPermissions(int fd, const Permissions& permissions, const std::filesystem::path& target) {
  if (!permissions.keep) return;
  if (sys::calls.fchmod(fd, *permissions.keep) != 0) {
    fail(Action::Write, Subject::NewFile, target, errno);
  }
#if defined(__linux__)
  const std::optional<std::string>& list = permissions.accessList;
  if (list) {
    if (sys::calls.fsetxattr(fd, kAccessListAttribute, list->data(), list->size(), 0) != 0) {
      fail(Action::Write, Subject::NewFile, target, errno);
    }
  } else if (sys::calls.fremovexattr(fd, kAccessListAttribute) != 0 && errno != ENODATA &&
             errno != EOPNOTSUPP) {
    // The folder's default ACL gave the new file one the earlier output lacked.
    fail(Action::Write, Subject::NewFile, target, errno);
  }
#endif
}

// The mode the new file is opened with: never wider than it is to become.
mode_t modeAtOpen(const Permissions& permissions) {
  return permissions.keep ? *permissions.keep : permissions.create;
}

// Locks the new temporary for as long as the run holds fd (or a duplicate of
// it), so that a later run tells it from a leftover. False where the clean-up
// of another run took it in the instant between its creation and the lock:
// it is gone or going, and the run takes another name. Where the system gives
// no lock, the age of a leftover protects it instead.
bool lockAsBeingWritten(int fd) {
  if (sys::calls.flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  struct stat status {};
  return sys::calls.fstat(fd, &status) != 0 || status.st_nlink > 0;
}

// The new file is in place already; only its name's durability is in question.
[[noreturn]] void failNotDurable(const std::filesystem::path& target, int error) {
  throw FileError({.action = Action::Flush,
                   .subject = Subject::NewFile,
                   .path = target,
                   .finding = Finding::OutputNotDurable,
                   .cause = causeOfError(error),
                   .code = SystemCode{.value = error, .windows = false},
                   .other = {}});
}

// Flushes the folder's entries, so that the rename survives a power loss.
// EINVAL: the file system cannot sync a folder at all (as SQLite takes it),
// and the rename is as durable as it can be made there.
void syncFolderOf(const std::filesystem::path& target) {
  const Descriptor folder(
      sys::calls.open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (folder.get() < 0) failNotDurable(target, errno);
  if (sys::calls.fsync(folder.get()) != 0 && errno != EINVAL) failNotDurable(target, errno);
}

// Writes and flushes the file behind fd, then lets beforePlacing look. A
// write that fails is put to it too: bytes that went away under the write are
// its word, not the write's.
void fill(int fd, std::span<const std::string_view> pieces, const std::filesystem::path& target,
          const std::function<void()>& beforePlacing) {
  try {
    writePieces(fd, pieces, target);
  } catch (const FileError&) {
    if (beforePlacing) beforePlacing();
    throw;
  }
  if (sys::calls.fsync(fd) != 0) fail(Action::Flush, Subject::NewFile, target, errno);
  if (beforePlacing) beforePlacing();
}

// Renames the named temporary over target, or removes it; either way it is gone.
void moveInto(const std::string& temporary, const std::filesystem::path& target,
              RemovalOnSignal& removal) {
  const SignalsHeld held;
  if (sys::calls.rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    sys::calls.unlink(temporary.c_str());
    removal.disarm();
    fail(Action::Create, Subject::NewFile, target, error);
  }
  removal.disarm();
}

// The whole write through a file with a name of its own: where the system
// has no nameless files. The name is removed on failure and on signals.
void replaceThroughNamedFile(const std::filesystem::path& target,
                             std::span<const std::string_view> pieces,
                             const Permissions& permissions,
                             const std::function<void()>& beforePlacing) {
  RemovalOnSignal removal;
  std::string temporary;
  int fd = -1;
  while (true) {
    const SignalsHeld held;
    temporary = temporaryPathFor(target).native();
    const NamingTemporary naming;
    if (!naming.allowed()) fail(Action::Create, Subject::NewFile, target, EINTR);
    fd = sys::calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         modeAtOpen(permissions));
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) fail(Action::Create, Subject::NewFile, target, errno);
    if (lockAsBeingWritten(fd)) {
      removal.arm(temporary);
      break;
    }
    sys::calls.close(fd);
  }
  Descriptor file(fd);
  // Holds the lock past the close, until the rename has taken the name.
  const Descriptor lock(sys::calls.fcntl(fd, F_DUPFD_CLOEXEC, 0));
  try {
    setPermissions(file.get(), permissions, target);
    fill(file.get(), pieces, target, beforePlacing);
    if (file.close() != 0) fail(Action::Close, Subject::NewFile, target, errno);
  } catch (...) {
    const SignalsHeld held;
    sys::calls.unlink(temporary.c_str());
    removal.disarm();
    throw;
  }
  moveInto(temporary, target, removal);
}

// A file without a name in target's folder, or nothing where the file system
// refuses such files.
std::optional<int> openNameless(const std::filesystem::path& target, mode_t mode) {
  const int fd = sys::calls.open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd >= 0) return fd;
  // Refusals of the kind of file, not of the folder: kernels and file systems
  // without it say one of these.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
  fail(Action::Create, Subject::NewFile, target, errno);
}

enum class Link { Made, NameTaken, Impossible };

// Gives the nameless file behind fd the name to. Through /proc where it is
// mounted; else by the descriptor itself, which needs a capability.
Link linkNameless(int fd, const std::string& to, const std::filesystem::path& target) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (sys::calls.linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return Link::Made;
  }
  if (errno == EEXIST) return Link::NameTaken;
  if (errno != ENOENT) fail(Action::Create, Subject::NewFile, target, errno);
  if (sys::calls.linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return Link::Made;
  if (errno == EEXIST) return Link::NameTaken;
  if (errno == ENOENT || errno == EPERM) return Link::Impossible;
  fail(Action::Create, Subject::NewFile, target, errno);
}

// The complete, flushed nameless file put in target's place: linked in at
// once where no earlier output stands, else linked under a temporary name and
// renamed over it. False when the system cannot link it at all.
bool placeNameless(int fd, const std::filesystem::path& target) {
  switch (linkNameless(fd, target.native(), target)) {
    case Link::Made:
      return true;
    case Link::Impossible:
      return false;
    case Link::NameTaken:
      break;
  }
  sys::calls.flock(fd, LOCK_EX | LOCK_NB);  // no name yet, so no clean-up can have taken it
  RemovalOnSignal removal;
  std::string temporary;
  while (true) {
    const SignalsHeld held;
    temporary = temporaryPathFor(target).native();
    const NamingTemporary naming;
    if (!naming.allowed()) fail(Action::Create, Subject::NewFile, target, EINTR);
    const Link link = linkNameless(fd, temporary, target);
    if (link == Link::Impossible) return false;
    if (link == Link::Made) {
      removal.arm(temporary);
      break;
    }
  }
  moveInto(temporary, target, removal);
  return true;
}

char inOtherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

bool isSameFile(const std::filesystem::path& scenario, const std::filesystem::path& output) {
  const std::optional<struct stat> existing = lookAtOutput(output, true);
  if (!existing) return false;
  struct stat input {};
  if (statOf(scenario, input) != 0) {
    if (meansAbsent(errno)) return false;
    fail(Action::Check, Subject::Scenario, scenario, errno);
  }
  return policy::sameIdentity(stateOf(input), stateOf(*existing));
}

bool isOrdinaryFile(const std::filesystem::path& path, Subject subject) {
  struct stat status {};
  if (statOf(path, status) == 0) return S_ISREG(status.st_mode);
  if (meansAbsent(errno)) return false;
  fail(Action::Check, subject, path, errno);
}

bool isSpecialFile(const std::filesystem::path& path) {
  struct stat status {};
  if (statOf(path, status) != 0) {
    if (meansAbsent(errno)) return false;
    fail(Action::Check, Subject::Scenario, path, errno);
  }
  return S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ||
         S_ISSOCK(status.st_mode);
}

bool isFolder(const std::filesystem::path& path) {
  struct stat status {};
  if (statOf(path, status) != 0) {
    if (meansAbsent(errno)) return false;
    fail(Action::Check, Subject::Scenario, path, errno);
  }
  return S_ISDIR(status.st_mode);
}

ScenarioRead readWholeFile(const std::filesystem::path& path) {
  return policy::readWholeFile(path);
}

bool replaceFileAtomically(const std::filesystem::path& target,
                           std::span<const std::string_view> pieces,
                           const std::filesystem::path& permissionsFrom,
                           const std::function<void()>& beforePlacing) {
  const Permissions permissions = permissionsFor(target, permissionsFrom);
  policy::removeLeftoversFor(target);
  ignoreFileSizeSignal();
  if (const std::optional<int> nameless = openNameless(target, modeAtOpen(permissions))) {
    // Nothing of it can be left behind: until it is linked it has no name.
    Descriptor file(*nameless);
    setPermissions(file.get(), permissions, target);
    fill(file.get(), pieces, target, beforePlacing);
    if (placeNameless(file.get(), target)) {
      syncFolderOf(target);
      return permissions.keep.has_value();  // closing cannot lose what fsync has already written
    }
  }
  replaceThroughNamedFile(target, pieces, permissions, beforePlacing);
  syncFolderOf(target);
  return permissions.keep.has_value();
}

std::filesystem::path asItStands(const std::filesystem::path& path) { return path; }

void removeTemporariesBeforeEnding() { removeStandingTemporaries(); }

bool foldsCase(const std::filesystem::path& existingFile) {
  std::string flipped = existingFile.filename().native();
  for (char& c : flipped) c = inOtherCase(c);
  if (flipped == existingFile.filename().native()) return false;  // no letter to tell by
  std::error_code error;
  return std::filesystem::equivalent(existingFile, existingFile.parent_path() / flipped, error);
}

// The letters such file systems fold for certain; others stay as they are.
std::string caseFolded(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// Lower case is what caseFolded gives here.
std::string nameOrderKey(std::string name) { return caseFolded(std::move(name)); }

Cause causeOf(unsigned long error) { return causeOfError(static_cast<int>(error)); }

SystemCode systemCode(unsigned long error) {
  return {.value = static_cast<long long>(error), .windows = false};
}

namespace policy {

std::unique_ptr<OpenFile> openForReading(const std::filesystem::path& path, Action action,
                                         bool absentIsAnAnswer) {
  // Non-blocking, so that a FIFO swapped in after the check cannot hang the run,
  // and a write lease of another program is an answer, not a wait.
  Descriptor file(openOf(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == EWOULDBLOCK) return nullptr;
    if (absentIsAnAnswer && meansAbsent(errno)) return nullptr;
    fail(action, Subject::Scenario, path, errno);
  }
  return std::make_unique<PosixFile>(std::move(file), path);
}

std::optional<FileState> stateAt(const std::filesystem::path& path) {
  struct stat named {};
  if (statOf(path, named) != 0) {
    if (meansAbsent(errno)) return std::nullopt;
    failRead(path, errno);
  }
  return stateOf(named);
}

std::vector<NativeName> temporaryNamesIn(const std::filesystem::path& folder) {
  std::vector<NativeName> names;
  DIR* listing = sys::calls.opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const struct dirent* entry = sys::calls.readdir(listing)) {
    if (!stemOfTemporaryName<char>(entry->d_name).empty()) names.emplace_back(entry->d_name);
  }
  sys::calls.closedir(listing);
  return names;
}

void removeIfLeftOver(const std::filesystem::path& path) {
  struct stat named {};
  if (sys::calls.lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const Descriptor file(
      sys::calls.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
  if (file.get() >= 0 && sys::calls.flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
    // No run holds it: removed at once, unless another file took its name meanwhile.
    struct stat locked {};
    if (sys::calls.fstat(file.get(), &locked) == 0 &&
        policy::sameIdentity(stateOf(locked), stateOf(named))) {
      sys::calls.unlink(path.c_str());
    }
    return;
  }
  if (file.get() >= 0 && errno == EWOULDBLOCK) return;  // a run is writing it
  const auto written = std::chrono::system_clock::from_time_t(named.st_mtim.tv_sec);
  if (std::chrono::system_clock::now() - written >= kLeftoverAge) sys::calls.unlink(path.c_str());
}

void pause(std::chrono::milliseconds duration) {
  const timespec pause{0, static_cast<long>(std::chrono::nanoseconds(duration).count())};
  sys::calls.nanosleep(&pause, nullptr);
}

std::int64_t wallClockNow() {
  timespec now{};
  sys::calls.clock_gettime(CLOCK_REALTIME, &now);
  return nanosecondsOf(now);
}

std::chrono::nanoseconds monotonicNow() {
  timespec now{};
  sys::calls.clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::nanoseconds(nanosecondsOf(now));
}

// A large buffer in pages of 2 MiB where the system has them: its first
// writes then cost a fault for each of those instead of each 4 KiB.
void askForLargePages(std::string& buffer) {
#if defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t first = (start + kLarge - 1) & ~(kLarge - 1);
  const std::uintptr_t end = (start + buffer.capacity()) & ~(kLarge - 1);
  if (end <= first) return;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): within the buffer's own pages
  void* const pages = reinterpret_cast<void*>(first);
  ::madvise(pages, end - first, MADV_HUGEPAGE);
  // Present before the read fills them: faulted in one by one under the
  // read's copy, they took up to three times as long (201 MB).
#if defined(MADV_POPULATE_WRITE)
  ::madvise(pages, end - first, MADV_POPULATE_WRITE);  // a kernel without it says EINVAL
#endif
#else
  (void)buffer;
#endif
}

}  // namespace policy

}  // namespace rumitaku::platform
