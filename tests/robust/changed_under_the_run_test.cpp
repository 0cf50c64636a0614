// The scenario changes after it was read, while the run works on its own copy
// of the bytes: a writer let in once the lease broke (the run stopped past the
// break time), a writer the lease cannot see (no lease, or a file system whose
// leases miss writers behind it), also one that keeps the size and the times.
// The run refuses before anything is made of the old bytes, and never reads
// what the writer changes: no signal, no new file, the earlier output kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "renumber/messages.h"
#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;

constexpr std::string_view kOldOutput = "an output of an earlier run\r\n";
constexpr long kFuseMagic = 0x65735546;

// How the lease and the file system answer.
enum class Guard {
  LeaseBrokeWhileStopped,  // granted, then broken: the writer got in after the break time
  NoLease,                 // another owner's file: no lease at all
  LeaseOnFuse,             // granted, on a file system whose leases miss writers behind it
  LeaseHeld,  // granted and never broken, on a file system whose leases see every writer
};

// When the writer changes the file: once the run has read it and made the new
// bytes (where a stopped run waits), while they are written, once flushed.
enum class Moment { BeforeTheNewFile, WhileTheNewFileIsWritten, OnceItIsFlushed, AtTheSecondOpen };

// What the writer does.
enum class Change {
  TruncatedAndRewritten,  // to half, then a whole other version
  SameLengthInPlace,      // one byte, size kept, times put back, attributes cached as before
  SavedByRename,          // a new version renamed over it; the held file's attributes cached
};

struct Row {
  const char* name;
  Guard guard;
  Moment moment;
  Change change;
};

struct Script {
  Guard guard = Guard::NoLease;
  bool stale = false;               // every look gives the state of the first
  std::optional<struct stat> read;  // that state
  std::function<void()> change;     // run once at the moment
  Moment moment = Moment::BeforeTheNewFile;
  int scenarioOpens = 0;
  std::string scenario;  // its path, for the opens counted
};
Script script;

void changeOnce(Moment moment) {
  if (script.moment == moment && script.change) std::exchange(script.change, nullptr)();
}

int scriptedFcntl(int fd, int command, int argument) {
  if (script.guard == Guard::NoLease && command == F_SETLEASE) {
    errno = EACCES;
    return -1;
  }
  if (command == F_SETLEASE) return 0;  // granted without being held
  if (command == F_GETLEASE) {
    const bool broken = script.guard == Guard::LeaseBrokeWhileStopped && !script.change;
    return broken ? F_UNLCK : F_RDLCK;
  }
  return sys::kRealCalls.fcntl(fd, command, argument);
}
int scriptedFstatfs(int fd, struct statfs* system) {
  const int result = sys::kRealCalls.fstatfs(fd, system);
  if (result == 0 && script.guard == Guard::LeaseOnFuse) system->f_type = kFuseMagic;
  return result;
}
// The first look at the open scenario records its state; with stale
// attributes every later look gives that state again, as a cache would.
int scriptedFstat(int fd, struct stat* status) {
  const int result = sys::kRealCalls.fstat(fd, status);
  if (result == 0 && S_ISREG(status->st_mode)) {
    if (!script.read) script.read = *status;
    if (script.stale) *status = *script.read;
  }
  return result;
}
int scriptedStat(const char* path, struct stat* status) {
  const int result = sys::kRealCalls.stat(path, status);
  if (result == 0 && script.stale && script.read && S_ISREG(status->st_mode) &&
      status->st_ino == script.read->st_ino) {
    *status = *script.read;
  }
  return result;
}
// The second open of the scenario is the second read's, where no lease vouches.
int scriptedOpen(const char* path, int flags, mode_t mode) {
  if (path == script.scenario && ++script.scenarioOpens == 2) changeOnce(Moment::AtTheSecondOpen);
  return sys::kRealCalls.open(path, flags, mode);
}

// The run's first look at the output's name, after the read and the stages.
int scriptedLstat(const char* path, struct stat* status) {
  changeOnce(Moment::BeforeTheNewFile);
  return sys::kRealCalls.lstat(path, status);
}
ssize_t scriptedWrite(int fd, const void* buffer, size_t size) {
  changeOnce(Moment::WhileTheNewFileIsWritten);
  return sys::kRealCalls.write(fd, buffer, size);
}
int scriptedFsync(int fd) {
  const int result = sys::kRealCalls.fsync(fd);
  changeOnce(Moment::OnceItIsFlushed);
  return result;
}

// In place through a descriptor of its own, as a program with a shared mapping writes.
void changeOneByteKeepingTheTimes(const fs::path& path, std::size_t at) {
  struct stat before {};
  ASSERT_EQ(sys::kRealCalls.stat(path.c_str(), &before), 0);
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  char byte = 'y';
  ASSERT_EQ(::pwrite(fd, &byte, 1, static_cast<off_t>(at)), 1);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::futimens(fd, times), 0);
  ::close(fd);
}

class UnderTheRun : public ::testing::Test {
 protected:
  void SetUp() override {
    writeBytes(scenario, first);
    writeBytes(output, kOldOutput);
    sys::Calls calls = sys::kRealCalls;
    calls.fcntl = &scriptedFcntl;
    calls.fstatfs = &scriptedFstatfs;
    calls.fstat = &scriptedFstat;
    calls.stat = &scriptedStat;
    calls.lstat = &scriptedLstat;
    calls.open = &scriptedOpen;
    calls.write = &scriptedWrite;
    calls.fsync = &scriptedFsync;
    sys::calls = calls;
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    script = {};
  }

  RunOutcome run() {
    return runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  }

  TempFolder folder;
  const fs::path scenario = folder.path() / "a.snr";
  const fs::path output = folder.path() / "a_rnm.snr";
  const std::string first = generatedScenario(3, 50, 40);
  const std::string second = generatedScenario(5, 80, 30);
  RecordingNotifier notifier;
};

class ChangedUnderTheRun : public UnderTheRun, public ::testing::WithParamInterface<Row> {};

TEST_P(ChangedUnderTheRun, IsRefusedAndLeavesTheEarlierOutputAndNoTemporary) {
  const Row& row = GetParam();
  script.guard = row.guard;
  script.moment = row.moment;
  if (row.change == Change::TruncatedAndRewritten) {
    script.change = [this] {
      ::truncate(scenario.c_str(), static_cast<off_t>(first.size() / 2));
      writeBytes(scenario, second);
    };
  } else if (row.change == Change::SavedByRename) {
    // Only the path tells: the file held is unchanged and its lease stands.
    script.stale = true;
    script.change = [this] {
      const fs::path saved = folder.path() / "a.snr.saving";
      writeBytes(saved, second);
      ASSERT_EQ(::rename(saved.c_str(), scenario.c_str()), 0);
    };
  } else {
    script.stale = true;
    const std::size_t padding = first.find("xxxx");
    ASSERT_NE(padding, std::string::npos);
    script.change = [this, padding] { changeOneByteKeepingTheTimes(scenario, padding); };
  }
  EXPECT_EQ(run(), RunOutcome::Rejected);
  EXPECT_FALSE(script.change) << "the change was never made";
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0].text, scenarioChangedWhileRead(scenario));
  EXPECT_EQ(notifier.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(readIfPresent(output), kOldOutput);
  EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
}

constexpr Row kRows[] = {
    {"LeaseBrokeWhileStopped", Guard::LeaseBrokeWhileStopped, Moment::BeforeTheNewFile,
     Change::TruncatedAndRewritten},
    {"LeaseBrokeWhileWriting", Guard::LeaseBrokeWhileStopped, Moment::WhileTheNewFileIsWritten,
     Change::TruncatedAndRewritten},
    {"LeaseBrokeOnceFlushed", Guard::LeaseBrokeWhileStopped, Moment::OnceItIsFlushed,
     Change::TruncatedAndRewritten},
    {"LeaseBrokeInPlace", Guard::LeaseBrokeWhileStopped, Moment::BeforeTheNewFile,
     Change::SameLengthInPlace},
    {"NoLeaseRewritten", Guard::NoLease, Moment::WhileTheNewFileIsWritten,
     Change::TruncatedAndRewritten},
    {"NoLeaseInPlaceBeforeTheNewFile", Guard::NoLease, Moment::BeforeTheNewFile,
     Change::SameLengthInPlace},
    {"NoLeaseInPlaceOnceFlushed", Guard::NoLease, Moment::OnceItIsFlushed,
     Change::SameLengthInPlace},
    {"FuseInPlaceBeforeTheNewFile", Guard::LeaseOnFuse, Moment::BeforeTheNewFile,
     Change::SameLengthInPlace},
    {"FuseInPlaceWhileWriting", Guard::LeaseOnFuse, Moment::WhileTheNewFileIsWritten,
     Change::SameLengthInPlace},
    {"SavedByRenameBeforeTheNewFile", Guard::LeaseHeld, Moment::BeforeTheNewFile,
     Change::SavedByRename},
    {"SavedByRenameOnceFlushed", Guard::LeaseHeld, Moment::OnceItIsFlushed, Change::SavedByRename},
};
INSTANTIATE_TEST_SUITE_P(, ChangedUnderTheRun, ::testing::ValuesIn(kRows), RowName());

// A plan or a check made of bytes that changed before they were read again is
// refused as a new file would be: no plan, no answer.
TEST_F(UnderTheRun, APlanOrACheckOfBytesChangedMeanwhileIsRefused) {
  const std::size_t padding = first.find("xxxx");
  ASSERT_NE(padding, std::string::npos);
  for (const bool check : {false, true}) {
    script = {};
    script.guard = Guard::NoLease;
    script.stale = true;
    script.moment = Moment::AtTheSecondOpen;
    script.scenario = scenario.native();
    script.change = [this, padding] { changeOneByteKeepingTheTimes(scenario, padding); };
    writeBytes(scenario, first);
    RecordingNotifier shown;
    RenumberRequest request{.startNumberText = u"1", .scenarioPath = scenario};
    if (check) {
      request.destination = CheckOnly{};
    } else {
      request.destination = PlanOnly{};
    }
    EXPECT_EQ(runRenumber(std::move(request), shown), RunOutcome::Rejected);
    EXPECT_FALSE(script.change) << "the change was never made";
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_EQ(shown.messages[0].text, scenarioChangedWhileRead(scenario));
    ASSERT_TRUE(shown.report);
    EXPECT_TRUE(shown.report->summary.plan.empty());
  }
}

// Where nothing changes, the second read finds the same bytes and the run
// goes through, with the new file that a run under a held lease gives.
TEST_F(UnderTheRun, UnchangedGoesThroughWhereTheBytesAreReadAgain) {
  for (const Guard guard : {Guard::NoLease, Guard::LeaseOnFuse}) {
    script = {};
    script.guard = guard;
    script.stale = true;
    RecordingNotifier shown;
    EXPECT_EQ(runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, shown),
              RunOutcome::Succeeded);
    const std::optional<std::string> made = readIfPresent(output);
    const sys::Calls scripted = std::exchange(sys::calls, sys::kRealCalls);
    fs::remove(output);
    EXPECT_EQ(runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, shown),
              RunOutcome::Succeeded);
    EXPECT_EQ(made, readIfPresent(output));
    sys::calls = scripted;
  }
}

}  // namespace
}  // namespace rumitaku::robust
