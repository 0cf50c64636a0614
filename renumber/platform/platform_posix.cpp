#include <cerrno>
#include <random>
#include <string>

#include "renumber/failure.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"
#include "renumber/platform/posix_calls.h"

namespace rumitaku::platform {
namespace {

std::u16string reason(int error) {
  switch (error) {
    case ENOENT:
      return std::u16string(kReasonNotFound);
    case ENOTDIR:
      return std::u16string(kReasonNotAFolder);
    case EACCES:
    case EPERM:
      return std::u16string(kReasonAccessDenied);
    case EISDIR:
      return std::u16string(kReasonFolderOfThatName);
    case ENOSPC:
      return std::u16string(kReasonDiskFull);
    case EDQUOT:
      return std::u16string(kReasonQuotaReached);
    case EROFS:
      return std::u16string(kReasonReadOnlyPlace);
    case ENAMETOOLONG:
      return std::u16string(kReasonPathTooLong);
    case ELOOP:
      return std::u16string(kReasonTooManyLinks);
    case EIO:
      return std::u16string(kReasonIoError);
    case EMFILE:
    case ENFILE:
      return std::u16string(kReasonTooManyOpenFiles);
    default:
      return systemErrorReason(error);
  }
}

[[noreturn]] void fail(std::u16string_view what, const std::filesystem::path& path, int error) {
  throw RenumberFailure(fileFailure(what, path, reason(error)));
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

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& shownPath) {
  while (!bytes.empty()) {
    const ssize_t written = sys::calls.write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(kCannotWriteOutput, shownPath, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The target's name with a random suffix. Where that would pass the usual limit
// of 255 bytes for a file name, the target's name is cut short (at a character
// boundary), so that every new name that fits can also be written.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr std::size_t kMaxNameBytes = 255;
  std::string suffix = ".";
  for (std::uint64_t bits = generator(), i = 0; i < 12; ++i, bits >>= 4) suffix += kHex[bits & 0xF];
  suffix += kTempSuffix;
  std::string name = target.filename().native();
  if (name.size() + suffix.size() > kMaxNameBytes) {
    std::size_t keep = kMaxNameBytes - suffix.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name.resize(keep);
  }
  return target.parent_path() / (name + suffix);
}

// An existing output that nobody may write to is not silently replaced.
void refuseReadOnlyTarget(const std::filesystem::path& target) {
  struct stat status {};
  if (sys::calls.stat(target.c_str(), &status) != 0) return;
  if (S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    throw RenumberFailure(outputReadOnly(target));
  }
}

void syncFolderOf(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = sys::calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;  // the rename is done; a folder we cannot open cannot be synced
  sys::calls.fsync(fd);
  sys::calls.close(fd);
}

}  // namespace

bool isOrdinaryFile(const std::filesystem::path& path) {
  struct stat status {};
  if (sys::calls.stat(path.c_str(), &status) == 0) return S_ISREG(status.st_mode);
  if (errno == ENOENT || errno == ENOTDIR) return false;
  fail(kCannotCheckScenario, path, errno);
}

std::string readWholeFile(const std::filesystem::path& path) {
  // Non-blocking, so that a FIFO swapped in after the check cannot hang the run.
  Descriptor file(sys::calls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
  if (file.get() < 0) fail(kCannotOpenScenario, path, errno);
  struct stat status {};
  if (sys::calls.fstat(file.get(), &status) != 0) fail(kCannotReadScenario, path, errno);
  if (!S_ISREG(status.st_mode)) {
    throw RenumberFailure(scenarioNotOrdinary(path));
  }
  // Read straight into the result; one byte of room beyond the size the file
  // had shows its end without a further grow, and a file that grew still fits.
  std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t size = 0;
  while (true) {
    if (size == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t got = sys::calls.read(file.get(), bytes.data() + size, bytes.size() - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(kCannotReadScenario, path, errno);
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  bytes.resize(size);
  return bytes;
}

void replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  refuseReadOnlyTarget(target);
  std::filesystem::path temporary;
  int fd = -1;
  do {
    temporary = temporaryPathFor(target);
    fd = sys::calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) fail(kCannotCreateOutput, target, errno);
  Descriptor file(fd);
  try {
    writeAll(file.get(), bytes, target);
    if (sys::calls.fsync(file.get()) != 0) fail(kCannotFlushOutput, target, errno);
    if (file.close() != 0) fail(kCannotCloseOutput, target, errno);
    if (sys::calls.rename(temporary.c_str(), target.c_str()) != 0) {
      fail(kCannotCreateOutput, target, errno);
    }
  } catch (...) {
    sys::calls.unlink(temporary.c_str());
    throw;
  }
  syncFolderOf(target);
}

}  // namespace rumitaku::platform
