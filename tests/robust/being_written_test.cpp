// A scenario that another program writes while the run reads it: the run
// waits a moment for a writer, lets one in that asks during the read and reads
// again, and refuses a save that goes on, or one by rename, with a warning.
// Nothing is ever renumbered from a part of the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "renumber/messages.h"
#include "renumber/platform/platform.h"
#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/real_calls.h"
#include "tests/robust/robust_support.h"
#include "tests/robust/test_clock.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;

constexpr std::string_view kOldOutput = "an output of an earlier run\r\n";

// What the injected calls do instead of, or besides, the real ones.
struct Script {
  std::function<int(int fd, int command)> lease;  // empty: the real fcntl
  std::function<void(int read, int fd)> beforeRead;
  int failingRead = 0;  // the read that fails with EIO; 0: none
  int reads = 0;
  std::chrono::nanoseconds paused{0};
  int pauses = 0;
};
Script script;

int scriptedFcntl(int fd, int command, int argument) {
  if (script.lease) return script.lease(fd, command);
  return sys::kRealCalls.fcntl(fd, command, argument);
}
// A read from the file position or from an offset of its own alike.
std::mutex scriptMutex;
ssize_t scriptedRead(int fd, void* buffer, size_t size) {
  if (script.beforeRead) script.beforeRead(++script.reads, fd);
  return sys::kRealCalls.read(fd, buffer, size);
}
ssize_t scriptedPread(int fd, void* buffer, size_t size, off_t offset) {
  const std::lock_guard lock(scriptMutex);  // a large file is read by several threads
  ++script.reads;
  if (script.beforeRead) script.beforeRead(script.reads, fd);
  if (script.failingRead != 0 && script.reads == script.failingRead) {
    errno = EIO;
    return -1;
  }
  return sys::kRealCalls.pread(fd, buffer, size, offset);
}
// The pause is counted, not waited, unless a real writer needs the time.
bool realPauses = false;
int countedPause(const struct timespec* duration, struct timespec* left) {
  script.paused +=
      std::chrono::seconds(duration->tv_sec) + std::chrono::nanoseconds(duration->tv_nsec);
  ++script.pauses;
  return realPauses ? sys::kRealCalls.nanosleep(duration, left) : 0;
}

class BeingWritten : public ::testing::Test {
 protected:
  void SetUp() override {
    writeBytes(scenario, first);
    writeBytes(output, kOldOutput);
    sys::Calls calls = sys::kRealCalls;
    calls.fcntl = &scriptedFcntl;
    calls.read = &scriptedRead;
    calls.pread = &scriptedPread;
    calls.nanosleep = &countedPause;
    // Saved long before the run: no quiet time to wait out where no lease is had.
    calls.clock_gettime = &testClockNow;
    testClock.wallShift = std::chrono::hours(1);
    sys::calls = calls;
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    testClock = {};
    script = {};
    realPauses = false;
  }

  RunOutcome run() {
    return runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  }
  void expectRefused(RunOutcome outcome, const std::u16string& message) {
    EXPECT_EQ(outcome, RunOutcome::Rejected);
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"busy on", "busy off", "warning"}));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].text, message);
    EXPECT_EQ(readIfPresent(output), kOldOutput);
    EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
  }

  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
  const fs::path output = folder / "a_rnm.snr";
  const std::string first = generatedScenario(3, 50, 40);
  const std::string second = generatedScenario(5, 80, 30);
  RecordingNotifier notifier;
};

// A lease refused: some program has the file open for writing.
int writerHasTheFile(int, int command) {
  if (command == F_SETLEASE) {
    errno = EAGAIN;
    return -1;
  }
  return F_RDLCK;
}

TEST_F(BeingWritten, AWriterThatKeepsTheFileIsWaitedForAboutTwoSecondsThenRefused) {
  script.lease = &writerHasTheFile;
  expectRefused(run(), scenarioBeingWritten(scenario));
  EXPECT_GE(script.paused, std::chrono::milliseconds(1500));
  EXPECT_LE(script.paused, std::chrono::milliseconds(2500));
  // Tried kReadAttempts times, with a pause between each two tries.
  EXPECT_EQ(script.pauses, platform::kReadAttempts - 1);
  EXPECT_EQ(script.reads, 0);
}

TEST_F(BeingWritten, AWriterThatFinishesWithinTheWaitGivesTheWholeNewFile) {
  script.lease = [this](int fd, int command) {
    if (script.pauses < 5) return writerHasTheFile(fd, command);
    if (script.pauses == 5 && command == F_SETLEASE) writeBytes(scenario, second);
    return 0;  // granted, then held: F_RDLCK is 0 too
  };
  EXPECT_EQ(run(), RunOutcome::Succeeded);
  EXPECT_EQ(script.pauses, 5);
  EXPECT_EQ(readIfPresent(output), renumberedWithTheRealCalls(second));
}

// A writer that opens the file during the read is held until the read is over;
// the lease shows it, and the run reads again once the writer is through.
TEST_F(BeingWritten, AWriterThatAsksDuringTheReadIsLetInAndTheNewFileRead) {
  bool broken = false;
  script.lease = [&broken](int, int command) {
    if (command == F_SETLEASE) return 0;
    return std::exchange(broken, false) ? F_UNLCK : F_RDLCK;
  };
  script.beforeRead = [&](int read, int) {
    if (read != 1) return;
    broken = true;
    writeBytes(scenario, second);  // as if the writer had been quick
  };
  EXPECT_EQ(run(), RunOutcome::Succeeded);
  EXPECT_EQ(readIfPresent(output), renumberedWithTheRealCalls(second));
}

// A save that writes a new file and renames it over the scenario leaves the
// read file whole but no longer at the path: what was read is not what is there.
TEST_F(BeingWritten, ASaveByRenameDuringTheReadIsRefused) {
  script.beforeRead = [this](int read, int) {
    if (read != 1) return;
    writeBytes(folder / "a.snr.new", second);
    fs::rename(folder / "a.snr.new", scenario);
  };
  expectRefused(run(), scenarioChangedWhileRead(scenario));
}

TEST_F(BeingWritten, WithoutALeaseTheReadGoesOnWithTheChecks) {
  script.lease = [](int, int) {
    errno = EACCES;  // the file belongs to another user
    return -1;
  };
  EXPECT_EQ(run(), RunOutcome::Succeeded);
  EXPECT_EQ(readIfPresent(output), renumberedWithTheRealCalls(first));
  EXPECT_EQ(script.pauses, 0);
}

// The kernel's own lease, with a real writer: a child opens the file for
// writing during the read. Its open waits for the run, which sees the break
// (and is not ended by the lease-break signal), lets it in, waits for it to
// finish and then reads its whole file.
TEST_F(BeingWritten, ARealWriterDuringTheReadWaitsAndItsWholeFileIsRead) {
  realPauses = true;
  pid_t writer = -1;
  script.beforeRead = [&](int read, int fd) {
    if (read != 1) return;
    writer = ::fork();
    if (writer == 0) {
      ::close(fd);  // the run's descriptor, whose lease this copy would keep
      const int out = ::open(scenario.c_str(), O_WRONLY | O_TRUNC);
      for (std::size_t at = 0; out >= 0 && at < second.size(); at += 100) {
        if (::write(out, second.data() + at, std::min<std::size_t>(100, second.size() - at)) < 0) {
          ::_exit(1);
        }
        ::usleep(1000);
      }
      ::_exit(out >= 0 && ::close(out) == 0 ? 0 : 1);
    }
    // On with the read once the child's open has met the run's lease.
    for (int i = 0; i < 5000 && sys::kRealCalls.fcntl(fd, F_GETLEASE, 0) == F_RDLCK; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  const RunOutcome outcome = run();
  int status = 0;
  ASSERT_GT(writer, 0);
  ::waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(outcome, RunOutcome::Succeeded);
  EXPECT_EQ(readIfPresent(output), renumberedWithTheRealCalls(second));
  EXPECT_GT(script.pauses, 0);
}

// A file of several MB is read in parts side by side. One that grows or
// shrinks meanwhile is refused, whichever part the change meets, and a part
// that cannot be read fails the run: nothing is made of the other parts.
class BeingWrittenInParts : public BeingWritten {
 protected:
  void SetUp() override {
    BeingWritten::SetUp();
    writeBytes(scenario, large);
    script.lease = [](int, int command) { return command == F_SETLEASE ? 0 : F_RDLCK; };
  }
  const std::string large = generatedScenario(40, 40000, 100);
};

TEST_F(BeingWrittenInParts, TheWholeFileIsRead) {
  ASSERT_GT(large.size(), std::size_t{3} << 20);
  EXPECT_EQ(run(), RunOutcome::Succeeded);
  EXPECT_GT(script.reads, 2);
  EXPECT_EQ(readIfPresent(output), renumberedWithTheRealCalls(large));
}

TEST_F(BeingWrittenInParts, AFileThatGrowsOrShrinksDuringTheReadIsRefused) {
  struct Change {
    const char* what;
    int read;
    std::string bytes;
  };
  for (const Change& change :
       {Change{"grows before the first part", 1, large + "\tMore\r\n"},
        Change{"grows before a later part", 3, large + "\tMore\r\n"},
        Change{"shrinks before the first part", 1, large.substr(0, large.size() / 2)},
        Change{"shrinks before a later part", 3, large.substr(0, large.size() / 2)}}) {
    SCOPED_TRACE(change.what);
    writeBytes(scenario, large);
    writeBytes(output, kOldOutput);
    notifier = {};
    script.reads = 0;
    script.beforeRead = [&](int read, int) {
      if (read == change.read) writeBytes(scenario, change.bytes);
    };
    expectRefused(run(), scenarioChangedWhileRead(scenario));
  }
}

TEST_F(BeingWrittenInParts, APartThatCannotBeReadFailsTheRun) {
  for (const int failing : {1, 3}) {
    SCOPED_TRACE(failing);
    notifier = {};
    script.reads = 0;
    script.failingRead = failing;
    EXPECT_EQ(run(), RunOutcome::Failed);
    EXPECT_EQ(readIfPresent(output), kOldOutput);
    EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
  }
}

}  // namespace
}  // namespace rumitaku::robust
