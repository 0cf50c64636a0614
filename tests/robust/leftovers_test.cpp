// What killed runs left beside an output: a later run for the same output
// removes at once its temporaries that no run holds, and, where the system
// gives no lock to tell, those that have stood unwritten for ten minutes; and
// nothing else, whatever fails on the way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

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
  bool held;  // a run has it open and locked, writing it
  bool removedAtOnce;
  bool removedByAge;  // where no lock can be had
};

class Leftovers : public ::testing::Test {
 protected:
  void SetUp() override { writeBytes(scenario, generatedScenario(3)); }
  void TearDown() override { sys::calls = sys::kRealCalls; }

  RunOutcome run() {
    RecordingNotifier notifier;
    return runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  }

  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
};

int noLocks(int, int) {
  errno = ENOLCK;
  return -1;
}

class LeftoversRemoved : public Leftovers, public ::testing::WithParamInterface<bool> {};

TEST_P(LeftoversRemoved, AreTheOutputsOwnThatNoRunHolds) {
  const bool locks = GetParam();
  const Entry entries[] = {
      {"a_rnm.snr.0123456789ab.rumitaku-tmp", minutes(11), false, true, true},
      {"a_rnm.snr.ba9876543210.rumitaku-tmp", std::chrono::hours(24 * 400), false, true, true},
      {"a_rnm.snr.00000000000a.rumitaku-tmp", minutes(9), false, true, false},
      {"a_rnm.snr.00000000000b.rumitaku-tmp", seconds(-3600), false, true,
       false},  // clock set back
      {"a_rnm.snr.00000000000c.rumitaku-tmp", seconds(0), true, false, false},
      {"a_rnm.snr.00000000000d.rumitaku-tmp", minutes(60), true, false, true},
      {"b_rnm.snr.0123456789ab.rumitaku-tmp", minutes(60), false, false, false},      // another's
      {"a_rnm.snr.0123456789ab.rumitaku-tmp.txt", minutes(60), false, false, false},  // the user's
      {"a_rnm.snr.my-notes.rumitaku-tmp", minutes(60), false, false, false},
  };
  std::vector<int> holders;
  for (const Entry& entry : entries) {
    writeBytes(folder / entry.name, "left\r\n");
    makeOld(folder / entry.name, entry.age);
    if (!entry.held) continue;
    holders.push_back(::open((folder / entry.name).c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(holders.back(), LOCK_EX | LOCK_NB), 0);
  }
  const fs::path folderLike = folder / "a_rnm.snr.cccccccccccc.rumitaku-tmp";
  fs::create_directory(folderLike);
  makeOld(folderLike, minutes(60));
  if (!locks) {
    sys::Calls calls = sys::kRealCalls;
    calls.flock = &noLocks;
    sys::calls = calls;
  }

  ASSERT_EQ(run(), RunOutcome::Succeeded);
  for (const int holder : holders) ::close(holder);
  for (const Entry& entry : entries) {
    const bool removed = locks ? entry.removedAtOnce : entry.removedByAge;
    EXPECT_EQ(fs::exists(folder / entry.name), !removed) << entry.name;
  }
  EXPECT_TRUE(fs::is_directory(folderLike));
  EXPECT_TRUE(fs::exists(folder / "a_rnm.snr"));
}

INSTANTIATE_TEST_SUITE_P(, LeftoversRemoved, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "WithLocks" : "WithoutLocks"; });

// A run ended at the rename, in either way of writing (no nameless files; a
// nameless one linked under a temporary name over an earlier output), leaves
// its temporary; the next run for that output removes it at once.
void killedAtTheRename(const fs::path& scenario, bool refuseNameless) {
  sys::Calls calls = sys::kRealCalls;
  calls.rename = [](const char*, const char*) -> int {
    ::kill(::getpid(), SIGKILL);
    return -1;
  };
  if (refuseNameless) {
    calls.open = [](const char* path, int flags, mode_t mode) {
      if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
      }
      return sys::kRealCalls.open(path, flags, mode);
    };
  }
  sys::calls = calls;
  RecordingNotifier notifier;
  runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  ::_exit(0);
}

class KilledAtTheRename : public Leftovers, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledAtTheRename, LeavesNothingOnceTheNextRunIsDone) {
  writeBytes(folder / "a_rnm.snr", "an earlier output\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) killedAtTheRename(scenario, GetParam());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_EQ(leftoverTemporaries(folder.path()).size(), 1u) << folder.listing();
  EXPECT_EQ(readIfPresent(folder / "a_rnm.snr"), "an earlier output\r\n");

  ASSERT_EQ(run(), RunOutcome::Succeeded);
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
  EXPECT_NE(readIfPresent(folder / "a_rnm.snr"), "an earlier output\r\n");
}

INSTANTIATE_TEST_SUITE_P(, KilledAtTheRename, ::testing::Bool(), [](const auto& row) {
  return row.param ? "WithoutNamelessFiles" : "Nameless";
});

// Whether another open of the run's one temporary in folder can lock it, or
// nullopt where none stands there.
std::optional<bool> temporaryLockable(const fs::path& folder) {
  const std::vector<fs::path> temporaries = leftoverTemporaries(folder);
  if (temporaries.size() != 1) return std::nullopt;
  const int fd = ::open(temporaries[0].c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return locked;
}

struct LockSeen {
  fs::path folder;
  std::vector<std::optional<bool>> lockable;  // at each write, then at the rename
} lockSeen;

ssize_t lookingWrite(int fd, const void* buffer, size_t size) {
  lockSeen.lockable.push_back(temporaryLockable(lockSeen.folder));
  return sys::kRealCalls.write(fd, buffer, size);
}
int lookingRename(const char* from, const char* to) {
  lockSeen.lockable.push_back(temporaryLockable(lockSeen.folder));
  return sys::kRealCalls.rename(from, to);
}
int namelessRefused(const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return sys::kRealCalls.open(path, flags, mode);
}

class HeldWhileWritten : public Leftovers, public ::testing::WithParamInterface<bool> {};

// A run's temporary with a name is locked from its first byte until the rename
// has taken the name, in either way of writing: a later run keeps it.
TEST_P(HeldWhileWritten, IsLockedUntilTheRename) {
  const bool refuseNameless = GetParam();
  writeBytes(folder / "a_rnm.snr", "an earlier output\r\n");
  lockSeen = {.folder = folder.path(), .lockable = {}};
  sys::Calls calls = sys::kRealCalls;
  calls.write = &lookingWrite;
  calls.rename = &lookingRename;
  if (refuseNameless) calls.open = &namelessRefused;
  sys::calls = calls;
  ASSERT_EQ(run(), RunOutcome::Succeeded);
  sys::calls = sys::kRealCalls;
  ASSERT_FALSE(lockSeen.lockable.empty());
  // Nameless, the file has no name until it is linked under one for the rename.
  const std::optional<bool> whileWritten =
      refuseNameless ? std::optional<bool>(false) : std::nullopt;
  for (std::size_t i = 0; i + 1 < lockSeen.lockable.size(); ++i) {
    EXPECT_EQ(lockSeen.lockable[i], whileWritten) << "write " << i;
  }
  EXPECT_EQ(lockSeen.lockable.back(), std::optional<bool>(false)) << "at the rename";
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
}

INSTANTIATE_TEST_SUITE_P(, HeldWhileWritten, ::testing::Bool(), [](const auto& row) {
  return row.param ? "WithoutNamelessFiles" : "Nameless";
});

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
  const TempFolder another;  // a folder not listed yet in this process
  writeBytes(another / "a.snr", generatedScenario(3));
  RecordingNotifier notifier;
  EXPECT_EQ(runRenumber({.startNumberText = u"1", .scenarioPath = another / "a.snr"}, notifier),
            RunOutcome::Succeeded);
  EXPECT_EQ(run(), RunOutcome::Succeeded);
  sys::calls = sys::kRealCalls;
  EXPECT_TRUE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(folder / "a_rnm.snr"));
}

}  // namespace
}  // namespace rumitaku::robust
