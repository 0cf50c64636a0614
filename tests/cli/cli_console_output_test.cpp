// What the console must show and cannot: a full device, a closed stdout, a
// reader that has gone, and descriptors closed before the program started.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/cli/cli_process.h"
#include "tests/support/row_name.h"

namespace rumitaku::cli::test {
namespace {

using rumitaku::test::readBytes;

constexpr std::string_view kNoteHead = "rumitaku-cli: 結果を標準出力に書き出せませんでした（";
constexpr std::string_view kFull = "ディスクの空き容量が足りません）。\n";
constexpr std::string_view kClosed = "標準出力が閉じています）。\n";

struct UnprintedRow {
  const char* name;
  std::string args;
  std::string redirections;
  int status;
  std::string err;      // all of stderr
  std::string listing;  // the folder afterwards
};

const std::string kFullNote = std::string(kNoteHead) + std::string(kFull);
const std::string kClosedNote = std::string(kNoteHead) + std::string(kClosed);

const UnprintedRow kUnprintedRows[] = {
    {"DryRunToAFullDevice", "--dry-run a.snr", ">/dev/full 2>err.txt", 2,
     "条件イベント 2 個を CE_0000〜CE_0001 に振り直します（名前をそのまま残したサブルーチン 0 "
     "個）。\n" +
         kFullNote,
     "a.snr"},
    {"HelpToAFullDevice", "--help", ">/dev/full 2>err.txt", 2, kFullNote, "a.snr"},
    {"VersionToAFullDevice", "--version", ">/dev/full 2>err.txt", 2, kFullNote, "a.snr"},
    {"RunToAFullDevice", "a.snr", ">/dev/full 2>err.txt", 2, kFullNote, "a.snr a_rnm.snr"},
    {"SeveralRunsToAFullDeviceNoteOnce", "a.snr b.snr", ">/dev/full 2>err.txt", 2, kFullNote,
     "a.snr a_rnm.snr b.snr b_rnm.snr"},
    {"DryRunToAClosedStdout", "--dry-run a.snr", ">&- 2>err.txt", 2,
     "条件イベント 2 個を CE_0000〜CE_0001 に振り直します（名前をそのまま残したサブルーチン 0 "
     "個）。\n" +
         kClosedNote,
     "a.snr"},
    {"HelpToAClosedStdout", "--help", ">&- 2>err.txt", 2, kClosedNote, "a.snr"},
    {"RunToAClosedStdout", "a.snr", ">&- 2>err.txt", 2, kClosedNote, "a.snr a_rnm.snr"},
    // A warning has nothing to show on stdout: its status stays its own.
    {"WarningWithAFullStdout", "gone.snr", ">/dev/full 2>err.txt", 1,
     "シナリオファイルが存在しません\n「gone.snr」\n", "a.snr"},
    // Nowhere to say it, but the status still tells.
    {"RunWithStdoutAndStderrClosed", "a.snr", ">&- 2>&-", 2, "", "a.snr a_rnm.snr"},
    {"RunWithStdinClosed", "a.snr", "<&- >/dev/null 2>err.txt", 0, "", "a.snr a_rnm.snr"},
    {"RunWithEveryDescriptorClosed", "a.snr", "<&- >&- 2>&-", 2, "", "a.snr a_rnm.snr"},
};

class UnprintedTest : public CliTest, public ::testing::WithParamInterface<UnprintedRow> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (GetParam().args.find("b.snr") != std::string::npos) {
      rumitaku::test::writeBytes(folder / "b.snr", kScenario);
    }
  }
};

TEST_P(UnprintedTest, IsAnErrorAndAWrittenFileStays) {
  const UnprintedRow& row = GetParam();
  const Result result = run(row.args, row.redirections);
  EXPECT_EQ(result.status, row.status);
  EXPECT_EQ(result.err, row.err);
  EXPECT_EQ(folder.listing(), row.listing);
  if (std::filesystem::exists(folder / "a_rnm.snr")) {
    EXPECT_EQ(readBytes(folder / "a_rnm.snr"), kRenumbered);
  }
  EXPECT_EQ(readBytes(folder / "a.snr"), kScenario);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnprintedTest, ::testing::ValuesIn(kUnprintedRows),
                         rumitaku::test::RowName());

TEST_F(CliTest, StderrClosedAloneLeavesASuccessAlone) {
  const Result result = run("a.snr", ">out.txt 2>&-");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, successOut("a_rnm.snr"));
}

// The program with its stdout on a pipe whose reader has already gone, and
// SIGPIPE ignored as some launchers leave it; its stderr goes to err.txt.
struct PipeEnd {
  bool killedBySigpipe;
  std::string err;
};

PipeEnd runIntoAClosedPipe(const std::filesystem::path& folder,
                           const std::vector<std::string>& args) {
  int pipeEnds[2];
  EXPECT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGPIPE, SIG_IGN);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    const int err = ::open((folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, STDERR_FILENO);
    if (::chdir(folder.c_str()) != 0) _exit(100);
    std::vector<char*> argv{const_cast<char*>(RUMITAKU_CLI_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(RUMITAKU_CLI_PATH, argv.data());
    _exit(101);
  }
  ::close(pipeEnds[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE, readBytes(folder / "err.txt")};
}

TEST_F(CliTest, AReaderThatHasGoneEndsTheProgramQuietly) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--dry-run", "a.snr"}, {"a.snr", "gone.snr"}}) {
    const PipeEnd end = runIntoAClosedPipe(folder.path(), args);
    EXPECT_TRUE(end.killedBySigpipe) << args.front();
    EXPECT_EQ(end.err, "") << args.front();
  }
  // The file was written before its message could not be shown.
  EXPECT_EQ(readBytes(folder / "a_rnm.snr"), kRenumbered);
}

}  // namespace
}  // namespace rumitaku::cli::test
