// The folder's flush after the rename decides the run: success only once the
// new name is durable. Each row fails the folder's open or its fsync with one
// error, on both ways of writing the new file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <variant>

#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace sys = platform::sys;

// Which of the two calls on the folder fails; the other goes through to the system.
enum class Step { OpenFolder, SyncFolder };

// The defaults already describe a live fault, an fsync that fails with EIO, so a default value
// does not mean "no fault".
struct FolderFault {
  Step step = Step::SyncFolder;
  int error = EIO;
  bool refuseNameless = false;
};
// Global because the replacements are plain function pointers and can carry no state of their own.
FolderFault fault;

// fsync gets only a descriptor, so its kind has to be asked for. If fstat fails the answer is
// false, and the sync goes to the real call.
bool isFolder(int fd) {
  struct stat status {};
  return sys::kRealCalls.fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

int faultyOpen(const char* path, int flags, mode_t mode) {
  // O_TMPFILE is several bits, O_DIRECTORY among them, so the whole mask is compared: a bare
  // "flags & O_TMPFILE" would also match a plain open of the folder.
  if (fault.refuseNameless && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  // Without the O_TMPFILE exclusion, creating a nameless file would count as opening the folder
  // and fail before the rename.
  if (fault.step == Step::OpenFolder && (flags & O_TMPFILE) != O_TMPFILE &&
      (flags & O_DIRECTORY) != 0) {
    errno = fault.error;
    return -1;
  }
  return sys::kRealCalls.open(path, flags, mode);
}

int faultyFsync(int fd) {
  // Syncs of regular files pass, so the run gets as far as the rename.
  if (fault.step == Step::SyncFolder && isFolder(fd)) {
    errno = fault.error;
    return -1;
  }
  return sys::kRealCalls.fsync(fd);
}

struct Row {
  const char* name;
  FolderFault fault;
  RunOutcome outcome;
  std::u16string_view reason;  // empty: a success, nothing to say
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its
// bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class FolderSync : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    writeBytes(scenario, generatedScenario(3));
    writeBytes(output, "old output\r\n");
    fault = GetParam().fault;
    sys::calls.open = &faultyOpen;
    sys::calls.fsync = &faultyFsync;
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    fault = {};
  }

  // Declared before the paths, whose initializers read it.
  TempFolder folder;
  const std::filesystem::path scenario = folder.path() / "a.snr";
  const std::filesystem::path output = folder.path() / "a_rnm.snr";
};

TEST_P(FolderSync, DecidesTheOutcomeWhileTheNewFileStands) {
  RecordingNotifier notifier;
  const RunOutcome outcome =
      runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);

  EXPECT_EQ(outcome, GetParam().outcome);
  // Either way the rename took place: the new file, whole, and nothing beside it.
  EXPECT_NE(readIfPresent(output)->find("CE_0001"), std::string::npos);
  EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
  // Fatal, since the checks below index the first message.
  ASSERT_EQ(notifier.messages.size(), 1u);
  if (GetParam().reason.empty()) {
    EXPECT_EQ(notifier.messages[0].icon, MessageIcon::Information);
    return;
  }
  const std::u16string expected =
      u"想定外エラー。残念。\r\n新しいファイル「" + output.u16string() +
      u"」は書き込みましたが、フォルダーの変更をディスクに書き込めなかったため、停電などで失われる"
      u"おそれがあります（" +
      std::u16string(GetParam().reason) + u"）。もう一度実行してください。";
  EXPECT_EQ(notifier.messages[0].text, expected);
  EXPECT_EQ(notifier.messages[0].icon, MessageIcon::None);
}

constexpr std::u16string_view kIo = u"入出力エラーが発生しました";

// The third value of each fault refuses nameless files, which the "Named" rows set. EBADF shows
// the fallback wording: the reason is its number, 9.
INSTANTIATE_TEST_SUITE_P(
    , FolderSync,
    ::testing::Values(
        Row{"SyncIoError", {Step::SyncFolder, EIO, false}, RunOutcome::Failed, kIo},
        Row{"SyncIoErrorNamed", {Step::SyncFolder, EIO, true}, RunOutcome::Failed, kIo},
        Row{"SyncNoSpace",
            {Step::SyncFolder, ENOSPC, false},
            RunOutcome::Failed,
            u"ディスクの空き容量が足りません"},
        Row{"SyncOtherCode",
            {Step::SyncFolder, EBADF, true},
            RunOutcome::Failed,
            u"システムエラー 9"},
        // A file system that cannot sync folders says EINVAL: nothing more can be done.
        Row{"SyncUnsupported", {Step::SyncFolder, EINVAL, false}, RunOutcome::Succeeded, u""},
        Row{"SyncUnsupportedNamed", {Step::SyncFolder, EINVAL, true}, RunOutcome::Succeeded, u""},
        Row{"OpenDenied",
            {Step::OpenFolder, EACCES, false},
            RunOutcome::Failed,
            u"アクセスが許可されていません"},
        Row{"OpenTooManyFilesNamed",
            {Step::OpenFolder, EMFILE, true},
            RunOutcome::Failed,
            u"開いているファイルが多すぎます"}),
    RowName());

}  // namespace
}  // namespace rumitaku::robust
