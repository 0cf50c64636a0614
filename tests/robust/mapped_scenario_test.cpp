// The scenario mapped under its read lease. Another program that truncates
// the file once the lease broke (the lease's time ran out, or the run was
// stopped meanwhile) never yields a new file: the pages it took become zeros,
// and the run refuses before the new file is put in place. Here the lease is
// granted without being held, so the truncation goes through at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "renumber/messages.h"
#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"
#include "tests/support/scenario_generator.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;

constexpr std::string_view kOldOutput = "an output of an earlier run\r\n";

struct Hooks {
  bool leaseHeld = true;     // else the file system gives none: the file is read
  bool writerAsked = false;  // the lease then shows the break
  int maps = 0;
  std::function<void()> beforeMap;
  std::function<void(int fstat)> afterFstat;
  std::function<void()> atOutputOpen;
  std::function<void()> atFsync;
  int fstats = 0;
};
Hooks hooks;

int grantedLease(int /*fd*/, int command, int /*argument*/) {
  if (!hooks.leaseHeld) {
    errno = EINVAL;
    return -1;
  }
  if (command == F_GETLEASE && hooks.writerAsked) return F_UNLCK;
  return 0;  // granted, then held: F_RDLCK is 0 too
}
void* countedMmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  ++hooks.maps;
  if (hooks.beforeMap) hooks.beforeMap();
  return sys::kRealCalls.mmap(address, length, protection, flags, fd, offset);
}
int hookedFstat(int fd, struct stat* status) {
  const int result = sys::kRealCalls.fstat(fd, status);
  if (hooks.afterFstat) hooks.afterFstat(++hooks.fstats);
  return result;
}
int hookedOpen(const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE && hooks.atOutputOpen) hooks.atOutputOpen();
  return sys::kRealCalls.open(path, flags, mode);
}
int hookedFsync(int fd) {
  if (hooks.atFsync) std::exchange(hooks.atFsync, nullptr)();
  return sys::kRealCalls.fsync(fd);
}

// What a run showed, its summary included.
struct SummaryNotifier : RecordingNotifier {
  void showSummary(const RunSummary& shown) override { summary = shown; }
  RunSummary summary;
};

class MappedScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    writeBytes(scenario, scenarioBytes);
    writeBytes(output, kOldOutput);
    sys::Calls calls = sys::kRealCalls;
    calls.fcntl = &grantedLease;
    calls.mmap = &countedMmap;
    calls.fstat = &hookedFstat;
    calls.open = &hookedOpen;
    calls.fsync = &hookedFsync;
    sys::calls = calls;
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    hooks = {};
  }

  RunOutcome run(const RenumberRequest& request) { return runRenumber(request, notifier); }
  RenumberRequest request() const { return {.startNumberText = u"1", .scenarioPath = scenario}; }
  void truncate(off_t size) const { ASSERT_EQ(::truncate(scenario.c_str(), size), 0); }
  void expectRefused(RunOutcome outcome) {
    EXPECT_EQ(hooks.maps, 1);
    EXPECT_EQ(outcome, RunOutcome::Rejected);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].text, scenarioChangedWhileRead(scenario));
    EXPECT_TRUE(leftCursorOff(notifier));
    // Not shown when it fails: a new file of zeros would fill the screen.
    EXPECT_TRUE(readIfPresent(output) == kOldOutput);
    EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
  }

  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
  const fs::path output = folder / "a_rnm.snr";
  // Long stretches without a name, so that the write takes some pieces from
  // the mapping itself and stages others.
  const std::string scenarioBytes = generatedScenario(40, 400, 300);
  SummaryNotifier notifier;
};

// When the file is cut short: before the pages are first read, while the new
// file is written from them, and once it is flushed; to nothing or to half.
struct Truncation {
  const char* name;
  int moment;  // 0: after the read's last look, 1: at the output's open, 2: at its flush
  bool toNothing;
  // Stretches of 100 KB between the names: pieces the write takes from the
  // mapping itself, which the system refuses (EFAULT) once their pages are gone.
  bool largePieces = false;
};
void PrintTo(const Truncation& row, std::ostream* out) { *out << row.name; }

class TruncatedWhileMapped : public MappedScenario,
                             public ::testing::WithParamInterface<Truncation> {
 protected:
  void SetUp() override {
    MappedScenario::SetUp();
    if (GetParam().largePieces) writeBytes(scenario, generatedScenario(3, 3000, 100));
  }
};

TEST_P(TruncatedWhileMapped, IsRefusedAndLeavesTheTargetAndNoTemporary) {
  const Truncation row = GetParam();
  const auto cut = [this, row] { truncate(row.toNothing ? 0 : 4096 * 3); };
  switch (row.moment) {
    case 0:
      // The read looks at the file twice; the pages are read after that.
      hooks.afterFstat = [cut](int fstat) {
        if (fstat == 2) cut();
      };
      break;
    case 1:
      hooks.atOutputOpen = cut;
      break;
    default:
      hooks.atFsync = cut;
  }
  expectRefused(run(request()));
}

INSTANTIATE_TEST_SUITE_P(, TruncatedWhileMapped,
                         ::testing::Values(Truncation{"BeforeTheStagesToNothing", 0, true},
                                           Truncation{"BeforeTheStagesToHalf", 0, false},
                                           Truncation{"AtTheWriteToNothing", 1, true},
                                           Truncation{"AtTheWriteToAPart", 1, false},
                                           Truncation{"AtTheWriteOfLargePieces", 1, false, true},
                                           Truncation{"AtTheFlush", 2, false}),
                         RowName());

// A dry run and a check write nothing, but their plan and answer came from
// the pages that went away.
TEST_F(MappedScenario, ADryRunOrACheckOverPagesThatWentAwayIsRefused) {
  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run" : "check");
    writeBytes(scenario, scenarioBytes);
    notifier = {};
    hooks.maps = 0;
    hooks.fstats = 0;
    hooks.afterFstat = [this](int fstat) {
      if (fstat == 2) truncate(0);
    };
    RenumberRequest checking = request();
    checking.dryRun = dryRun;
    checking.checkOnly = !dryRun;
    expectRefused(run(checking));
  }
}

// A writer that asked for the file meanwhile waited for the run, or got in
// once the lease's time ran out and left size and time as they were.
TEST_F(MappedScenario, AWriterThatAskedForTheFileDuringTheRunHasItRefused) {
  hooks.atOutputOpen = [] { hooks.writerAsked = true; };
  expectRefused(run(request()));
}

TEST_F(MappedScenario, AFileThatChangesSizeBetweenTheOpenAndTheMapIsRefused) {
  hooks.beforeMap = [this] { writeBytes(scenario, scenarioBytes + "more\r\n"); };
  expectRefused(run(request()));
}

// A bus error anywhere else still ends the process as it did: by the signal,
// or through the handler that was there before (a sanitizer's).
bool endedByTheBusError(int status) {
  return (WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) ||
         (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

TEST_F(MappedScenario, ABusErrorOutsideTheMappingStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        run(request());
        ::raise(SIGBUS);
      },
      endedByTheBusError, "");
}

// The same files through the mapping and through the buffer read give the
// same new file, byte for byte, or the same warning.
struct Input {
  const char* name;
  std::string bytes;
};
void PrintTo(const Input& row, std::ostream* out) { *out << row.name; }

class MappedOrRead : public MappedScenario, public ::testing::WithParamInterface<Input> {
 protected:
  struct Result {
    RunOutcome outcome;
    std::vector<std::string> events;
    std::vector<std::u16string> texts;
    bool unchanged;
    std::optional<std::string> output;
  };
  Result runWith(bool leaseHeld, bool checkOnly) {
    hooks.leaseHeld = leaseHeld;
    hooks.maps = 0;
    fs::remove(output);
    writeBytes(scenario, GetParam().bytes);
    notifier = {};
    RenumberRequest checking = request();
    checking.checkOnly = checkOnly;
    const RunOutcome outcome = run(checking);
    Result result{outcome, notifier.events, {}, notifier.summary.unchanged, readIfPresent(output)};
    for (const test::Shown& shown : notifier.messages) result.texts.push_back(shown.text);
    EXPECT_EQ(hooks.maps, leaseHeld && !GetParam().bytes.empty() ? 1 : 0);
    return result;
  }
};

TEST_P(MappedOrRead, GiveTheSameNewFileAndTheSameAnswer) {
  for (const bool checkOnly : {false, true}) {
    SCOPED_TRACE(checkOnly ? "check" : "write");
    const Result mapped = runWith(true, checkOnly);
    const Result read = runWith(false, checkOnly);
    EXPECT_EQ(mapped.outcome, read.outcome);
    EXPECT_EQ(mapped.events, read.events);
    EXPECT_EQ(mapped.texts, read.texts);
    EXPECT_EQ(mapped.unchanged, read.unchanged);
    EXPECT_EQ(mapped.output, read.output);
  }
}

std::string varied(test::FallBack fallBack) {
  return test::generateScenarioBytes({.events = 60, .subroutines = 5, .fallBack = fallBack});
}
std::string withLf(std::string_view bytes) {
  std::string lf;
  for (char c : bytes) {
    if (c != '\r') lf += c;
  }
  return lf;
}

INSTANTIATE_TEST_SUITE_P(
    , MappedOrRead,
    ::testing::Values(Input{"CrLf", varied(test::FallBack::None)},
                      Input{"Lf", withLf(varied(test::FallBack::None))},
                      Input{"MixedLineEnds", varied(test::FallBack::None) + "\nlast\r"},
                      Input{"NoFinalLineEnd", "{CE_X}\r\nCE_X"},
                      Input{"FallBack", varied(test::FallBack::TouchingNames)},
                      Input{"MarkerInText", varied(test::FallBack::MarkerInText)},
                      Input{"NotCodePage932", "{CE_X}\r\n\x81\x20\r\n"}, Input{"Empty", ""}),
    RowName());

}  // namespace
}  // namespace rumitaku::robust
