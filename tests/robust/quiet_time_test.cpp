// The quiet time: where no lease keeps writers out, a file that changed
// lately is read only once it has stood still for the quiet time, on the
// monotonic clock. Through the call table, with clocks that move only by the
// run's pauses and a world that changes the file in chosen pauses.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "renumber/messages.h"
#include "renumber/platform/file_policy.h"
#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/real_calls.h"
#include "tests/robust/robust_support.h"
#include "tests/robust/test_clock.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;
using platform::policy::kLongestWatch;
using platform::policy::kQuietTime;
using std::chrono::hours;
using std::chrono::milliseconds;

constexpr std::string_view kOldOutput = "old output\r\n";

int noLease(int, int, int) {
  errno = EACCES;  // another user's file: no lease for us
  return -1;
}

// The whole save, and the first part of it that a save paused in the middle
// leaves on the disk.
struct Save {
  std::string whole = generatedScenario(40, 400, 60);
  std::string part = whole.substr(0, whole.size() / 3);
};

enum class Expect { WholeSave, PartOnly, BeingWritten };

struct QuietCase {
  const char* name;
  bool lease;                      // a lease that vouches for the bytes
  std::chrono::nanoseconds shift;  // of the wall clock: ahead makes the file older
  bool startsWithThePart;          // the save is paused in the middle at the start
  // What the writer does in the given pause, on the scenario's path.
  std::function<void(int pause, const fs::path& scenario, const Save& save)> writer;
  Expect expect;
  milliseconds fewestPaused;  // the run's pauses together, at the least
  milliseconds mostPaused;
};
void PrintTo(const QuietCase& row, std::ostream* out) { *out << row.name; }

class QuietTime : public ::testing::TestWithParam<QuietCase> {
 protected:
  void SetUp() override {
    expectedWhole = renumberedWithTheRealCalls(save.whole);
    expectedPart = renumberedWithTheRealCalls(save.part);
    writeBytes(scenario, GetParam().startsWithThePart ? save.part : save.whole);
    writeBytes(output, kOldOutput);
    sys::Calls calls = sys::kRealCalls;
    if (!GetParam().lease) calls.fcntl = &noLease;
    calls.clock_gettime = &testClockNow;
    calls.nanosleep = &testPause;
    sys::calls = calls;
    testClock = {.paused = {},
                 .pauses = 0,
                 .wallShift = GetParam().shift,
                 .wallStoppedAt = {},
                 .atPause = {}};
    if (GetParam().writer) {
      testClock.atPause = [this](int pause) { GetParam().writer(pause, scenario, save); };
    }
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    testClock = {};
  }

  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
  const fs::path output = folder / "a_rnm.snr";
  const Save save;
  std::string expectedWhole;
  std::string expectedPart;
};

TEST_P(QuietTime, ReadsOnlyAFileThatStoodStillForTheQuietTime) {
  RecordingNotifier notifier;
  const RunOutcome outcome =
      runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  ASSERT_EQ(notifier.messages.size(), 1u);
  switch (GetParam().expect) {
    case Expect::WholeSave:
      EXPECT_EQ(outcome, RunOutcome::Succeeded);
      EXPECT_TRUE(readIfPresent(output) == expectedWhole) << "not the new file of the whole save";
      break;
    case Expect::PartOnly:
      EXPECT_EQ(outcome, RunOutcome::Succeeded);
      EXPECT_TRUE(readIfPresent(output) == expectedPart);
      break;
    case Expect::BeingWritten:
      EXPECT_EQ(outcome, RunOutcome::Rejected);
      EXPECT_EQ(notifier.messages[0].text, scenarioBeingWritten(scenario));
      EXPECT_TRUE(readIfPresent(output) == kOldOutput);
      EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
      break;
  }
  EXPECT_GE(testClock.paused, GetParam().fewestPaused);
  EXPECT_LE(testClock.paused, GetParam().mostPaused);
}

// The rest of the save, written in the given pause.
auto finishedIn(int when) {
  return [when](int pause, const fs::path& scenario, const Save& save) {
    if (pause == when) writeBytes(scenario, save.whole);
  };
}

// The whole save written under another name and renamed over the scenario.
auto renamedOverIn(int when) {
  return [when](int pause, const fs::path& scenario, const Save& save) {
    if (pause != when) return;
    writeBytes(scenario.string() + ".new", save.whole);
    fs::rename(scenario.string() + ".new", scenario);
  };
}

// A byte more in every pause: a save that never ends.
void growsInEveryPause(int pause, const fs::path& scenario, const Save& save) {
  writeBytes(scenario, save.part + std::string(static_cast<std::size_t>(pause), '\n'));
}

const milliseconds kNone{0};
const milliseconds kQuiet = kQuietTime;
const milliseconds kLongest = kLongestWatch;
const milliseconds kPause = platform::kReadPause;

INSTANTIATE_TEST_SUITE_P(
    , QuietTime,
    ::testing::Values(
        // A file untouched for longer than the quiet time costs nothing.
        QuietCase{"SavedAnHourAgo", false, hours(1), false, {}, Expect::WholeSave, kNone, kNone},
        // Its last change younger than the quiet time: watched for it, then read.
        QuietCase{"JustSaved", false, {}, false, {}, Expect::WholeSave, kQuiet, kQuiet + kPause},
        // A time ahead of the wall clock (a server's clock) costs the quiet time, no more.
        QuietCase{"TimeInTheFuture",
                  false,
                  -hours(1),
                  false,
                  {},
                  Expect::WholeSave,
                  kQuiet,
                  kQuiet + kPause},
        // A save paused in the middle that goes on: its whole file is read.
        QuietCase{"PausedSaveGoesOn",
                  false,
                  {},
                  true,
                  finishedIn(10),
                  Expect::WholeSave,
                  kQuiet + 10 * kPause,
                  kLongest},
        QuietCase{"RenamedOverInTheWatch",
                  false,
                  {},
                  true,
                  renamedOverIn(5),
                  Expect::WholeSave,
                  kQuiet + 5 * kPause,
                  kLongest},
        // A file that never settles is still being written.
        QuietCase{"NeverSettles",
                  false,
                  {},
                  true,
                  &growsInEveryPause,
                  Expect::BeingWritten,
                  kLongest - kPause,
                  kLongest + 2 * kPause},
        // A lease vouches for the bytes: no watch, even for a file just saved.
        QuietCase{"UnderALease", true, {}, true, {}, Expect::PartOnly, kNone, kNone}),
    RowName());

}  // namespace
}  // namespace rumitaku::robust
