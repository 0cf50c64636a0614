// Every POSIX call of a run made to fail in turn, the way SQLite tests its I/O
// errors: fail the Nth call for N = 1, 2, ... until a run makes fewer than N
// calls, once with a single failure and once with a failure that lasts.
#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <vector>

#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace sys = platform::sys;

// What the Nth call (and, when lasting, every later one) does instead.
enum class Fault { Error, ShortTransfer, Interrupted };

struct Injection {
  int calls = 0;
  int failAt = 0;  // 0: nothing is injected
  bool lasting = false;
  Fault fault = Fault::Error;
  int injected = 0;

  bool hits() {
    ++calls;
    return failAt != 0 && (calls == failAt || (lasting && calls > failAt));
  }
  // For calls that move no bytes: only an error applies to them.
  bool fails() {
    if (!hits() || fault != Fault::Error) return false;
    ++injected;
    errno = EIO;
    return true;
  }
};

Injection injection;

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
  return injection.fails() ? -1 : sys::kRealCalls.open(path, flags, mode);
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
int failingFsync(int fd) { return injection.fails() ? -1 : sys::kRealCalls.fsync(fd); }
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
// The clean-up after a failure is left real: if it failed too, a temporary file
// would stay behind whatever the code did.
constexpr sys::Calls kFailingCalls{&failingOpen,    &failingStat,
                                   &failingFstat,   &failingRead,
                                   &failingPread,   &failingWrite,
                                   &failingFsync,   &failingClose,
                                   &failingRename,  sys::kRealCalls.unlink,
                                   &failingLinkat,  &failingFchmod,
                                   &failingLstat,   &failingOpendir,
                                   &failingReaddir, sys::kRealCalls.closedir,
                                   &failingFcntl,   sys::kRealCalls.nanosleep,
                                   &failingFstatfs};

struct Sweep {
  const char* name;
  bool lasting;
  bool oldOutput;  // an earlier output stands at the output name
  // Names shorter than their identifiers: the new file outgrows the scenario.
  bool shortNames = false;
};
void PrintTo(const Sweep& row, std::ostream* out) { *out << row.name; }

// The short names are E000 to E599, so that the pieces fill the staging
// buffer more than once.
std::string scenarioFor(const Sweep& sweep) {
  if (!sweep.shortNames) return generatedScenario(3, 1500, 100);
  const std::string bytes = generatedScenario(600, 1500, 100);
  std::string shortened;
  std::size_t done = 0;
  for (std::size_t at = bytes.find("EV_00"); at != std::string::npos;
       at = bytes.find("EV_00", done)) {
    shortened.append(bytes, done, at - done).append("E");
    done = at + 5;
  }
  return shortened.append(bytes, done);
}

// A generated scenario and what a run without faults makes of it; the calls
// fail only from then on.
class FaultInjection : public ::testing::TestWithParam<Sweep> {
 protected:
  void SetUp() override {
    writeBytes(scenario, scenarioBytes);
    RecordingNotifier reference;
    ASSERT_EQ(runRenumber(request, reference), RunOutcome::Succeeded);
    expectedOutput = *readIfPresent(output);
    sys::calls = kFailingCalls;
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    injection = {};
  }

  TempFolder folder;
  const std::filesystem::path scenario = folder.path() / "a.snr";
  const std::filesystem::path output = folder.path() / "a_rnm.snr";
  const std::string scenarioBytes = scenarioFor(GetParam());
  const RenumberRequest request{.startNumberText = u"1", .scenarioPath = scenario};
  std::string expectedOutput;
};

constexpr std::string_view kOldOutput = "old output\r\n";

TEST_P(FaultInjection, EveryFailingCallLeavesTheFilesWholeAndReportsOnce) {
  const Sweep sweep = GetParam();

  int tried = 0;
  int failed = 0;
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE("failing call " + std::to_string(failAt));
    std::filesystem::remove(output);
    if (sweep.oldOutput) writeBytes(output, kOldOutput);
    injection = {.calls = 0, .failAt = failAt, .lasting = sweep.lasting, .fault = Fault::Error};
    RecordingNotifier notifier;
    const RunOutcome outcome = runRenumber(request, notifier);
    const bool reached = injection.calls >= failAt;
    injection.failAt = 0;

    EXPECT_EQ(readIfPresent(scenario), scenarioBytes);
    EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_TRUE(leftCursorOff(notifier));
    const auto old = sweep.oldOutput ? std::optional<std::string>(kOldOutput) : std::nullopt;
    if (outcome == RunOutcome::Succeeded) {
      EXPECT_EQ(notifier.messages[0].icon, MessageIcon::Information);
      EXPECT_EQ(readIfPresent(output), expectedOutput);
    } else {
      // An I/O error is never mistaken for a rejected input.
      EXPECT_EQ(outcome, RunOutcome::Failed);
      ++failed;
      EXPECT_EQ(notifier.messages[0].icon, MessageIcon::None);
      EXPECT_TRUE(notifier.messages[0].text.starts_with(u"想定外エラー。残念。\r\n"));
      EXPECT_EQ(readIfPresent(output), old);
    }
    if (!reached) break;
    ++tried;
  }
  EXPECT_GT(tried, 5);
  EXPECT_GT(failed, 5);
  std::cout << "[ FAULTS   ] " << sweep.name << ": " << tried << " failing calls tried, " << failed
            << " runs failed\n";
}

int noLease(int, int, int) {
  errno = EINVAL;
  return -1;
}

// A transfer cut short or interrupted is no failure: the loops go on. Without
// a lease the file is read, not mapped, so that the read's loop meets them too.
class BrokenTransfers : public FaultInjection {
 protected:
  void SetUp() override {
    FaultInjection::SetUp();
    sys::calls.fcntl = &noLease;
  }
};

TEST_P(BrokenTransfers, EveryShortOrInterruptedTransferStillGivesTheWholeFile) {
  int injected = 0;
  // An interruption that lasts would never end; only single ones are tried.
  std::vector<Fault> faults{Fault::ShortTransfer};
  if (!GetParam().lasting) faults.push_back(Fault::Interrupted);
  for (const Fault fault : faults) {
    for (int failAt = 1;; ++failAt) {
      SCOPED_TRACE("call " + std::to_string(failAt));
      std::filesystem::remove(output);
      injection = {.calls = 0, .failAt = failAt, .lasting = GetParam().lasting, .fault = fault};
      RecordingNotifier notifier;
      const RunOutcome outcome = runRenumber(request, notifier);
      const bool reached = injection.calls >= failAt;
      injected += injection.injected > 0 ? 1 : 0;
      injection.failAt = 0;
      EXPECT_EQ(outcome, RunOutcome::Succeeded);
      EXPECT_EQ(readIfPresent(output), expectedOutput);
      EXPECT_EQ(readIfPresent(scenario), scenarioBytes);
      if (!reached) break;
    }
  }
  EXPECT_GT(injected, 3);
  std::cout << "[ FAULTS   ] " << GetParam().name << ": " << injected
            << " short or interrupted transfers tried\n";
}

INSTANTIATE_TEST_SUITE_P(, FaultInjection,
                         ::testing::Values(Sweep{"SingleNoOldOutput", false, false},
                                           Sweep{"SingleOverOldOutput", false, true},
                                           Sweep{"LastingNoOldOutput", true, false},
                                           Sweep{"LastingOverOldOutput", true, true},
                                           Sweep{"SingleShortNames", false, true, true},
                                           Sweep{"LastingShortNames", true, false, true}),
                         RowName());

INSTANTIATE_TEST_SUITE_P(, BrokenTransfers,
                         ::testing::Values(Sweep{"Once", false, false},
                                           Sweep{"Lasting", true, false},
                                           Sweep{"OnceShortNames", false, false, true},
                                           Sweep{"LastingShortNames", true, false, true}),
                         RowName());

}  // namespace
}  // namespace rumitaku::robust
