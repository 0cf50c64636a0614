// Only "nothing there" is absence: a look at a file that fails otherwise is a
// failure that names the file and the cause, and a look broken off by a
// signal is made again. Through the call table, one scripted failure a row.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"
#include "tests/robust/test_clock.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;

constexpr std::string_view kOldOutput = "old output\r\n";

enum class Call { Stat, Open };
enum class Target { Scenario, Output };

// The nth call of its kind on the target's path fails with error.
struct Scripted {
  Call call = Call::Stat;
  std::string path;
  int nth = 0;
  int error = 0;
  int seen = 0;

  bool fails(Call made, const char* onPath) {
    if (made != call || onPath != path || ++seen != nth) return false;
    errno = error;
    return true;
  }
};
Scripted scripted;

int scriptedStat(const char* path, struct stat* status) {
  return scripted.fails(Call::Stat, path) ? -1 : sys::kRealCalls.stat(path, status);
}
int scriptedOpen(const char* path, int flags, mode_t mode) {
  return scripted.fails(Call::Open, path) ? -1 : sys::kRealCalls.open(path, flags, mode);
}

enum class Outcome { Success, Missing, Failure };

struct LookCase {
  const char* name;
  bool scenarioThere;
  Target target;
  Call call;
  int nth;
  int error;
  Outcome outcome;
  // For a failure: the start of the words of what could not be done, and why.
  std::u16string_view what = {};
  std::u16string_view why = {};
};
void PrintTo(const LookCase& row, std::ostream* out) { *out << row.name; }

class Looks : public ::testing::TestWithParam<LookCase> {
 protected:
  void SetUp() override {
    if (GetParam().scenarioThere) writeBytes(scenario, generatedScenario(3));
    writeBytes(output, kOldOutput);
    const fs::path& target = GetParam().target == Target::Scenario ? scenario : output;
    scripted = {.call = GetParam().call,
                .path = target.native(),
                .nth = GetParam().nth,
                .error = GetParam().error,
                .seen = 0};
    sys::Calls calls = sys::kRealCalls;
    calls.stat = &scriptedStat;
    calls.open = &scriptedOpen;
    calls.clock_gettime = &testClockNow;  // the scenario was saved long ago
    testClock.wallShift = std::chrono::hours(1);
    sys::calls = calls;
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    scripted = {};
    testClock = {};
  }

  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
  const fs::path output = folder / "a_rnm.snr";
};

TEST_P(Looks, AreAbsenceOnlyWhereNothingIsThere) {
  RecordingNotifier notifier;
  const RunOutcome outcome =
      runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  EXPECT_EQ(scripted.seen >= GetParam().nth, true) << "the scripted call was never made";
  ASSERT_EQ(notifier.messages.size(), 1u);
  const std::u16string& text = notifier.messages[0].text;
  switch (GetParam().outcome) {
    case Outcome::Success:
      EXPECT_EQ(outcome, RunOutcome::Succeeded);
      EXPECT_NE(readIfPresent(output), kOldOutput);
      break;
    case Outcome::Missing:
      EXPECT_EQ(outcome, RunOutcome::Rejected);
      EXPECT_EQ(text, u"シナリオファイルが存在しません\r\n「" + scenario.u16string() + u"」");
      break;
    case Outcome::Failure: {
      const fs::path& named = GetParam().target == Target::Scenario ? scenario : output;
      EXPECT_EQ(outcome, RunOutcome::Failed);
      EXPECT_TRUE(text.starts_with(u"想定外エラー。残念。\r\n" + std::u16string(GetParam().what)));
      EXPECT_TRUE(text.ends_with(u"「" + named.u16string() + u"」（" +
                                 std::u16string(GetParam().why) + u"）"));
      EXPECT_EQ(readIfPresent(output), kOldOutput);
      break;
    }
  }
  EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
}

constexpr std::u16string_view kCheckScenario = u"シナリオファイルの有無を確かめられません";
constexpr std::u16string_view kOpenScenario = u"シナリオファイルを開けません";
constexpr std::u16string_view kReadScenario = u"シナリオファイルを読み込めません";
// Whichever look meets it, a failure about the new file names the new file.
constexpr std::u16string_view kAboutTheNewFile = u"新しいファイル";

INSTANTIATE_TEST_SUITE_P(
    , Looks,
    ::testing::Values(
        LookCase{"NothingThere", false, Target::Scenario, Call::Stat, 1, ENOENT, Outcome::Missing},
        LookCase{"PathThroughAFile", false, Target::Scenario, Call::Stat, 1, ENOTDIR,
                 Outcome::Missing},
        LookCase{"FirstLookInterrupted", true, Target::Scenario, Call::Stat, 1, EINTR,
                 Outcome::Success},
        LookCase{"OpenInterrupted", true, Target::Scenario, Call::Open, 1, EINTR, Outcome::Success},
        LookCase{"FirstLookFails", true, Target::Scenario, Call::Stat, 1, EIO, Outcome::Failure,
                 kCheckScenario, u"入出力エラーが発生しました"},
        LookCase{"FirstLookOutOfMemory", true, Target::Scenario, Call::Stat, 1, ENOMEM,
                 Outcome::Failure, kCheckScenario, u"システムのメモリが足りません"},
        LookCase{"FirstLookOverflows", true, Target::Scenario, Call::Stat, 1, EOVERFLOW,
                 Outcome::Failure, kCheckScenario, u"ファイルが大きすぎて、この環境では扱えません"},
        // Not there, and the second look, for a device in its place, is refused:
        // that is no answer either.
        LookCase{"SecondLookOfAMissingFileDenied", false, Target::Scenario, Call::Stat, 2, EACCES,
                 Outcome::Failure, kCheckScenario, u"アクセスが許可されていません"},
        // The third look, whether a folder stands there, to name what is missing.
        LookCase{"FolderLookOfAMissingFileDenied", false, Target::Scenario, Call::Stat, 3, EACCES,
                 Outcome::Failure, kCheckScenario, u"アクセスが許可されていません"},
        LookCase{"FolderLookInterrupted", false, Target::Scenario, Call::Stat, 3, EINTR,
                 Outcome::Missing},
        LookCase{"OpenOutOfMemory", true, Target::Scenario, Call::Open, 1, ENOMEM, Outcome::Failure,
                 kOpenScenario, u"システムのメモリが足りません"},
        // The look that the path still names the file read.
        LookCase{"LookAfterTheReadFails", true, Target::Scenario, Call::Stat, 2, EIO,
                 Outcome::Failure, kReadScenario, u"入出力エラーが発生しました"},
        LookCase{"LookAfterTheReadInterrupted", true, Target::Scenario, Call::Stat, 2, EINTR,
                 Outcome::Success},
        // The look for an earlier output names the new file.
        LookCase{"EarlierOutputLookFails", true, Target::Output, Call::Stat, 1, EIO,
                 Outcome::Failure, kAboutTheNewFile, u"入出力エラーが発生しました"},
        LookCase{"EarlierOutputLookInterrupted", true, Target::Output, Call::Stat, 1, EINTR,
                 Outcome::Success}),
    RowName());

}  // namespace
}  // namespace rumitaku::robust
