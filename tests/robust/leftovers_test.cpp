// What killed runs left beside an output: a later run for the same output
// removes its temporaries once they have stood unwritten for ten minutes, and
// nothing else, whatever fails on the way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "renumber/platform/platform.h"
#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;
using std::chrono::minutes;
using std::chrono::seconds;

// Gives the file a time of last change that lies age in the past.
void makeOld(const fs::path& path, seconds age) {
  const auto when = std::chrono::system_clock::now() - age;
  timespec times[2]{};
  times[0].tv_sec = times[1].tv_sec = std::chrono::system_clock::to_time_t(when);
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct Entry {
  const char* name;
  seconds age;
  bool removed;
};

class Leftovers : public ::testing::Test {
 protected:
  void SetUp() override { writeBytes(scenario, generatedScenario(3)); }

  RunOutcome run() {
    RecordingNotifier notifier;
    return runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  }

  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
};

TEST_F(Leftovers, OnlyTheOutputsOwnOlderThanTenMinutesAreRemoved) {
  const Entry entries[] = {
      {"a_rnm.snr.0123456789ab.rumitaku-tmp", minutes(11), true},
      {"a_rnm.snr.ba9876543210.rumitaku-tmp", std::chrono::hours(24 * 400), true},
      {"a_rnm.snr.00000000000a.rumitaku-tmp", minutes(9), false},       // a run may be writing it
      {"a_rnm.snr.00000000000b.rumitaku-tmp", seconds(-3600), false},   // a clock set back
      {"b_rnm.snr.0123456789ab.rumitaku-tmp", minutes(60), false},      // another output's
      {"a_rnm.snr.0123456789ab.rumitaku-tmp.txt", minutes(60), false},  // the user's file
      {"a_rnm.snr.my-notes.rumitaku-tmp", minutes(60), false},
  };
  for (const Entry& entry : entries) {
    writeBytes(folder / entry.name, "left\r\n");
    makeOld(folder / entry.name, entry.age);
  }
  const fs::path folderLike = folder / "a_rnm.snr.cccccccccccc.rumitaku-tmp";
  fs::create_directory(folderLike);
  makeOld(folderLike, minutes(60));

  ASSERT_EQ(run(), RunOutcome::Succeeded);
  for (const Entry& entry : entries) {
    EXPECT_EQ(fs::exists(folder / entry.name), !entry.removed) << entry.name;
  }
  EXPECT_TRUE(fs::is_directory(folderLike));
  EXPECT_TRUE(fs::exists(folder / "a_rnm.snr"));
}

// A dry run and a refused run write nothing, and so remove nothing either.
TEST_F(Leftovers, StayWhenTheRunWritesNothing) {
  const fs::path leftover = folder / "a_rnm.snr.0123456789ab.rumitaku-tmp";
  writeBytes(leftover, "left\r\n");
  makeOld(leftover, minutes(60));
  RecordingNotifier notifier;
  EXPECT_EQ(
      runRenumber({.startNumberText = u"1", .scenarioPath = scenario, .destination = PlanOnly{}},
                  notifier),
      RunOutcome::Succeeded);
  EXPECT_EQ(runRenumber({.startNumberText = u"10000", .scenarioPath = scenario}, notifier),
            RunOutcome::Rejected);
  EXPECT_TRUE(fs::exists(leftover));
}

int refusedUnlink(const char* path) {
  if (std::string_view(path).ends_with(platform::kTempSuffix)) {
    errno = EACCES;
    return -1;
  }
  return sys::kRealCalls.unlink(path);
}

DIR* refusedOpendir(const char*) {
  errno = EACCES;
  return nullptr;
}

// A leftover that cannot be removed, or a folder that cannot be listed, is no
// reason to fail the run: the clean-up is a courtesy, the write is the job.
TEST_F(Leftovers, ThatCannotBeRemovedDoNotFailTheRun) {
  const fs::path leftover = folder / "a_rnm.snr.0123456789ab.rumitaku-tmp";
  writeBytes(leftover, "left\r\n");
  makeOld(leftover, minutes(60));
  sys::Calls calls = sys::kRealCalls;
  calls.unlink = &refusedUnlink;
  sys::calls = calls;
  EXPECT_EQ(run(), RunOutcome::Succeeded);
  calls.opendir = &refusedOpendir;
  sys::calls = calls;
  EXPECT_EQ(run(), RunOutcome::Succeeded);
  sys::calls = sys::kRealCalls;
  EXPECT_TRUE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(folder / "a_rnm.snr"));
}

}  // namespace
}  // namespace rumitaku::robust
