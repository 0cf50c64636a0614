// A look at the new file's name that fails: only "nothing there" is absence.
// Any other error stops the run with words that name the new file and the
// cause, and the earlier output stays as it was (a read-only one too); an
// interrupted look is made again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;

constexpr std::string_view kOldOutput = "an output of an earlier run\r\n";

enum class Look { Stat, Lstat };

struct LookRow {
  const char* name;
  Look look;
  int error;
  bool lasting;
  bool fails;                  // else the look is made again and the run goes on
  std::u16string_view reason;  // in the failure's words, where the cause has words of its own
};

// Global because the injected calls are plain function pointers and can carry no state of their
// own. The left count matters only when lasting is false.
struct Injected {
  Look look = Look::Stat;
  int error = 0;
  bool lasting = false;
  int left = 0;
  std::string output;
} injected;

// A look of the other kind, or at another path, goes through without using up the count. With left
// = 1 and not lasting, the first matching look fails with the row's errno and the second reaches
// the real call. The path must match the output's text exactly.
bool failsNow(Look look, const char* path) {
  if (look != injected.look || injected.output != path) return false;
  if (!injected.lasting && injected.left == 0) return false;
  --injected.left;
  errno = injected.error;
  return true;
}
int injectedStat(const char* path, struct stat* status) {
  return failsNow(Look::Stat, path) ? -1 : sys::kRealCalls.stat(path, status);
}
int injectedLstat(const char* path, struct stat* status) {
  return failsNow(Look::Lstat, path) ? -1 : sys::kRealCalls.lstat(path, status);
}

class EarlierOutputLook : public ::testing::TestWithParam<std::tuple<LookRow, bool>> {
 protected:
  void SetUp() override {
    // The scenario's mode is set outright, so the umask has no say in it. Its 0644 covers the
    // output's 0600, which a successful run can therefore keep.
    writeBytes(scenario, generatedScenario(3));
    ::chmod(scenario.c_str(), 0644);
    writeBytes(output, kOldOutput);
  }
  // Runs even when the test body ends early, so no injected failure reaches the next test.
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    injected = {};
  }

  // Must stay declared ahead of the two paths, whose initializers use it.
  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
  const fs::path output = folder / "a_rnm.snr";
};

TEST_P(EarlierOutputLook, ThatFailsIsAFailureOfTheNewFile) {
  const auto& [row, readOnly] = GetParam();
  ::chmod(output.c_str(), readOnly ? 0444 : 0600);
  injected = {.look = row.look,
              .error = row.error,
              .lasting = row.lasting,
              .left = 1,
              .output = output.native()};
  sys::Calls calls = sys::kRealCalls;
  calls.stat = &injectedStat;
  calls.lstat = &injectedLstat;
  sys::calls = calls;
  RecordingNotifier notifier;
  const RunOutcome outcome =
      runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  sys::calls = sys::kRealCalls;

  // An ASSERT, since the next line reads messages[0].
  ASSERT_EQ(notifier.messages.size(), 1u);
  const std::u16string& text = notifier.messages[0].text;
  struct stat status {};
  ASSERT_EQ(::stat(output.c_str(), &status), 0);
  // The repeated look gets through and finds mode 0444, so the run still fails, but for the
  // read-only output and not for the interruption.
  if (!row.fails && readOnly) {
    EXPECT_EQ(outcome, RunOutcome::Failed);
    EXPECT_NE(text.find(u"読み取り専用"), std::u16string::npos)
        << std::string(text.begin(), text.end());
    EXPECT_EQ(readIfPresent(output), kOldOutput);
  } else if (!row.fails) {
    EXPECT_EQ(outcome, RunOutcome::Succeeded);
    EXPECT_NE(readIfPresent(output), kOldOutput);
    // The mask drops the file type bits: 0100600 becomes 0600. The replaced output keeps its
    // earlier mode, not the scenario's 0644.
    EXPECT_EQ(status.st_mode & 07777, 0600u) << std::oct << (status.st_mode & 07777);
  } else {
    EXPECT_EQ(outcome, RunOutcome::Failed);
    EXPECT_TRUE(text.starts_with(u"想定外エラー。残念。\r\n"));
    EXPECT_NE(text.find(u"新しいファイルを作成できません"), std::u16string::npos);
    EXPECT_NE(text.find(output.u16string()), std::u16string::npos);
    // An empty reason is found at position 0, so the check then passes for any text.
    EXPECT_NE(text.find(row.reason), std::u16string::npos);
    EXPECT_EQ(readIfPresent(output), kOldOutput);
    EXPECT_EQ(status.st_mode & 07777, readOnly ? 0444u : 0600u);
  }
  // No temporary file may remain, whichever way the run ended.
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
}

// A row that fails once yet expects failure also shows that the error is not retried: a second
// look would succeed, and the writable case would then replace the output.
const LookRow kLookRows[] = {
    {"StatIoError", Look::Stat, EIO, false, true, u"入出力エラーが発生しました"},
    {"StatDenied", Look::Stat, EACCES, true, true, u"アクセスが許可されていません"},
    {"StatOverflow", Look::Stat, EOVERFLOW, true, true, u""},
    {"StatOutOfMemory", Look::Stat, ENOMEM, false, true, u""},
    {"StatInterruptedOnce", Look::Stat, EINTR, false, false, u""},
    {"LstatIoError", Look::Lstat, EIO, false, true, u"入出力エラーが発生しました"},
    {"LstatTooManyLinks", Look::Lstat, ELOOP, true, true, u"シンボリックリンクが多すぎます"},
    {"LstatInterruptedOnce", Look::Lstat, EINTR, false, false, u""},
};

INSTANTIATE_TEST_SUITE_P(, EarlierOutputLook,
                         ::testing::Combine(::testing::ValuesIn(kLookRows), ::testing::Bool()),
                         [](const auto& row) {
                           // Gives each pair its own test name, such as StatIoErrorReadOnly.
                           return std::string(std::get<0>(row.param).name) +
                                  (std::get<1>(row.param) ? "ReadOnly" : "Writable");
                         });

}  // namespace
}  // namespace rumitaku::robust
