// rumitaku-cli killed with SIGKILL at random moments while it writes a large
// scenario: the output name holds the old file or the whole new one, never a
// part, and no file is left behind: the new file has no name until it is whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "renumber/platform/platform.h"
#include "tests/robust/robust_support.h"

extern char** environ;

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The process's environment with the given entries put first.
std::vector<std::string> environmentWith(const std::vector<std::string>& first) {
  std::vector<std::string> entries = first;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

pid_t startCli(const fs::path& scenario, std::vector<std::string> environment = {}) {
  std::vector<char*> env;
  for (std::string& entry : environment) env.push_back(entry.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = RUMITAKU_CLI;
  std::string argument = scenario.native();
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv,
                                  environment.empty() ? environ : env.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// The exit status, or -signal when a signal ended it.
int waitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

bool exited(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Whether the process holds a file in folder open for writing: the nameless
// new file shows in /proc as "folder/#inode (deleted)", a named one by name.
bool isWritingIn(const fs::path& folder, pid_t pid) {
  std::error_code error;
  const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : fs::directory_iterator(descriptors, error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (error) continue;
    const std::string& name = target.native();
    if (name.starts_with(folder.native() + "/#") ||
        name.ends_with(std::string(platform::kTempSuffix))) {
      return true;
    }
  }
  return false;
}

// Waits until the write has begun or the run is over; false in the second case.
bool waitForWriting(const fs::path& folder, pid_t pid) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline && !exited(pid)) {
    if (isWritingIn(folder, pid)) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

// About 8 MB; a sanitized rumitaku-cli is many times slower, so less there.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kPaddingLines = 8'000;
#else
constexpr std::size_t kPaddingLines = 40'000;
#endif
// Kills go on past the first few until enough have landed in a write; the
// machine's pace decides how many that takes.
constexpr int kAtLeast = 16;
constexpr int kEnoughWhileWriting = 3;
constexpr int kAtMost = 300;

using Micros = std::chrono::microseconds;

// A window a run outlived is kept; one the run ended inside is shortened, since
// the undisturbed run was timed when the machine may have been busier.
Micros afterAKill(Micros window, bool runEndedFirst) {
  return runEndedFirst ? std::max(Micros(1000), window * 3 / 4) : window;
}

struct RunTimes {
  Micros whole;
  Micros writing;  // from the opening of the new file to its closing
};

// An undisturbed run, timed so that the kills can aim at the write; tried a
// few times, since a busy machine may hide a whole write from the polling.
std::optional<RunTimes> timeAnUndisturbedRun(const fs::path& scenario, const fs::path& folder,
                                             const std::vector<std::string>& environment = {}) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto started = Clock::now();
    const pid_t pid = startCli(scenario, environment);
    const bool sawWrite = waitForWriting(folder, pid);
    const auto writeStarted = Clock::now();
    while (sawWrite && isWritingIn(folder, pid) && !exited(pid)) {
      std::this_thread::sleep_for(Micros(100));
    }
    const auto writeEnded = Clock::now();
    const int status = waitFor(pid);
    EXPECT_EQ(status, 0);
    if (sawWrite && status == 0) {
      return RunTimes{std::chrono::duration_cast<Micros>(Clock::now() - started),
                      std::chrono::duration_cast<Micros>(writeEnded - writeStarted)};
    }
  }
  return std::nullopt;
}

TEST(KillInTheMiddle, OutputIsOldOrWholeNeverPartial) {
  TempFolder folder;
  const fs::path scenario = folder.path() / "big.snr";
  const fs::path output = folder.path() / "big_rnm.snr";
  const std::string scenarioBytes = generatedScenario(3, kPaddingLines, 200);
  writeBytes(scenario, scenarioBytes);

  const std::optional<RunTimes> times = timeAnUndisturbedRun(scenario, folder.path());
  ASSERT_TRUE(times.has_value()) << "no undisturbed run was seen writing";
  const auto [fullRun, writing] = *times;
  const std::string newOutput = *readIfPresent(output);
  const std::string oldOutput = "an output of an earlier run\r\n";

  std::mt19937 random(20261222);
  Micros writeWindow = writing;
  Micros runWindow = fullRun;
  int duringWrite = 0;
  int finishedFirst = 0;
  int namedWhenKilled = 0;
  int kills = 0;
  for (; kills < kAtMost; ++kills) {
    if (kills >= kAtLeast && duringWrite >= kEnoughWhileWriting) break;
    SCOPED_TRACE("kill " + std::to_string(kills));
    writeBytes(output, oldOutput);
    const pid_t pid = startCli(scenario);
    ASSERT_GT(pid, 0);
    // Half the kills aim at the write itself, the others anywhere in the run.
    const bool aimAtWrite = kills % 2 == 0;
    const bool sawWrite = aimAtWrite && waitForWriting(folder.path(), pid);
    Micros& window = aimAtWrite ? writeWindow : runWindow;
    std::uniform_int_distribution<long long> delay(0, window.count());
    std::this_thread::sleep_for(Micros(delay(random)));
    const bool stillRunning = !exited(pid);
    ::kill(pid, SIGKILL);
    const int status = waitFor(pid);
    if (status == 0) ++finishedFirst;
    if (sawWrite && stillRunning && status == -SIGKILL) ++duringWrite;
    window = afterAKill(window, status == 0);

    const auto found = readIfPresent(output);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(*found == oldOutput || *found == newOutput)
        << "the output name holds " << found->size() << " bytes";
    if (status == 0) {
      EXPECT_TRUE(*found == newOutput);
    }
    EXPECT_TRUE(readIfPresent(scenario) == scenarioBytes);
    // A kill between giving the finished file its temporary name and renaming
    // it leaves that file, whole; a later run removes it once it is old.
    for (const fs::path& leftover : leftoverTemporaries(folder.path())) {
      EXPECT_TRUE(readIfPresent(leftover) == newOutput) << "a partial temporary file was left";
      ++namedWhenKilled;
      fs::remove(leftover);
    }
    EXPECT_EQ(folder.listing(), "big.snr big_rnm.snr") << "files left after the kill";
  }
  std::cout << "[ KILLS    ] a run takes "
            << std::chrono::duration_cast<std::chrono::milliseconds>(fullRun).count()
            << " ms, its write "
            << std::chrono::duration_cast<std::chrono::milliseconds>(writing).count() << " ms; "
            << kills << " kills, " << duringWrite << " after the write had begun, " << finishedFirst
            << " after the run had ended, " << namedWhenKilled << " between naming and renaming\n";
  EXPECT_GT(duringWrite, 0);
}

// The preload that refuses nameless files, for a sanitized child too.
std::vector<std::string> withoutNamelessFiles() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return environmentWith(
      {std::string("LD_PRELOAD=") + REFUSE_NAMELESS_FILES,
       std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"});
}

constexpr int kKillsLeavingFiles = 12;

// Where the file system has no nameless files (FAT, exFAT, network shares) the
// new file is written under a temporary name, which a SIGKILL leaves behind. A
// later run for the same output removes at once those no run holds any more,
// so each kill leaves at most its own; the run after the last leaves none.
TEST(KillWithoutNamelessFiles, LeftoversGoWithTheNextRun) {
  TempFolder folder;
  const fs::path scenario = folder.path() / "big.snr";
  const fs::path output = folder.path() / "big_rnm.snr";
  const std::string scenarioBytes = generatedScenario(3, kPaddingLines, 200);
  writeBytes(scenario, scenarioBytes);
  const std::vector<std::string> environment = withoutNamelessFiles();
  const std::optional<RunTimes> times = timeAnUndisturbedRun(scenario, folder.path(), environment);
  ASSERT_TRUE(times.has_value()) << "no undisturbed run was seen writing";
  const std::string newOutput = *readIfPresent(output);

  std::mt19937 random(20261225);
  std::uniform_int_distribution<long long> delay(0, times->writing.count());
  std::size_t leaving = 0;
  int kills = 0;
  for (; kills < kAtMost && leaving < kKillsLeavingFiles; ++kills) {
    SCOPED_TRACE("kill " + std::to_string(kills));
    const pid_t pid = startCli(scenario, environment);
    ASSERT_GT(pid, 0);
    waitForWriting(folder.path(), pid);
    std::this_thread::sleep_for(Micros(delay(random)));
    ::kill(pid, SIGKILL);
    waitFor(pid);
    const std::size_t now = leftoverTemporaries(folder.path()).size();
    EXPECT_LE(now, 1u) << "a later run kept the temporary of a killed one";
    if (now > 0) ++leaving;
    EXPECT_EQ(readIfPresent(output), newOutput);
  }
  std::cout << "[ KILLS    ] without nameless files: " << kills << " kills, " << leaving
            << " left a temporary file\n";
  ASSERT_GT(leaving, 0u);

  EXPECT_EQ(waitFor(startCli(scenario, environment)), 0);
  EXPECT_EQ(folder.listing(), "big.snr big_rnm.snr");
  EXPECT_EQ(readIfPresent(output), newOutput);
}

// A folder of many scenarios, several written at once, ended by SIGTERM or
// SIGINT at moments throughout the run: every temporary file standing at the
// time goes with it, whichever way the new files are written, and every
// output standing is whole, as an undisturbed run writes it.
struct BatchSignalRow {
  const char* name;
  int signal;
  bool namedFiles;  // the system refuses nameless files: every new file has a temporary name
};

const BatchSignalRow kBatchSignalRows[] = {
    {"TermWithNamedFiles", SIGTERM, true},
    {"IntWithNamedFiles", SIGINT, true},
    {"TermOverEarlierOutputs", SIGTERM, false},
};

class BatchSignal : public ::testing::TestWithParam<BatchSignalRow> {};

constexpr int kBatchFiles = 24;
constexpr int kBatchSignals = 12;

std::string batchName(int file) { return "s" + std::to_string(100 + file) + ".snr"; }
std::string batchOutput(int file) { return "s" + std::to_string(100 + file) + "_rnm.snr"; }

TEST_P(BatchSignal, RemovesEveryTemporaryAndLeavesOnlyWholeOutputs) {
  const BatchSignalRow& row = GetParam();
  TempFolder folder;
  const fs::path batch = folder.path() / "batch";
  fs::create_directories(batch);
  for (int file = 0; file < kBatchFiles; ++file) {
    writeBytes(batch / batchName(file), generatedScenario(3 + file % 5, kPaddingLines / 8, 200));
  }
  const std::vector<std::string> environment =
      row.namedFiles ? withoutNamelessFiles() : std::vector<std::string>{};
  const auto started = Clock::now();
  ASSERT_EQ(waitFor(startCli(batch, environment)), 0);
  const auto whole = std::chrono::duration_cast<Micros>(Clock::now() - started);
  std::vector<std::string> outputs;
  for (int file = 0; file < kBatchFiles; ++file)
    outputs.push_back(*readIfPresent(batch / batchOutput(file)));
  const std::string oldOutput = "an output of an earlier run\r\n";

  std::mt19937 random(20270105);
  std::uniform_int_distribution<long long> delay(0, whole.count());
  int ended = 0;
  for (int round = 0; round < kBatchSignals; ++round) {
    SCOPED_TRACE("signal " + std::to_string(round));
    for (int file = 0; file < kBatchFiles; ++file) {
      if (row.namedFiles) {
        fs::remove(batch / batchOutput(file));
      } else {
        writeBytes(batch / batchOutput(file), oldOutput);
      }
    }
    const pid_t pid = startCli(batch, environment);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(Micros(delay(random)));
    ::kill(pid, row.signal);
    const int status = waitFor(pid);
    ASSERT_TRUE(status == 0 || status == -row.signal) << status;
    if (status == -row.signal) ++ended;
    EXPECT_EQ(leftoverTemporaries(batch).size(), 0U) << "temporary files left after the signal";
    for (int file = 0; file < kBatchFiles; ++file) {
      const std::optional<std::string> found = readIfPresent(batch / batchOutput(file));
      if (!found) {
        EXPECT_TRUE(row.namedFiles && status != 0) << batchOutput(file) << " is missing";
        continue;
      }
      EXPECT_TRUE(*found == outputs[static_cast<std::size_t>(file)] ||
                  (*found == oldOutput && status != 0))
          << batchOutput(file) << " holds " << found->size() << " bytes";
    }
  }
  std::cout << "[ SIGNALS  ] a batch run takes "
            << std::chrono::duration_cast<std::chrono::milliseconds>(whole).count() << " ms; "
            << ended << " of " << kBatchSignals << " signals ended it\n";
  EXPECT_GT(ended, 0);
}

INSTANTIATE_TEST_SUITE_P(, BatchSignal, ::testing::ValuesIn(kBatchSignalRows), RowName());

// A reader that closes the pipe ends the batch at its first line, while the
// runs after it may be writing: their temporary files go too.
TEST(BatchIntoAClosedPipe, EndsQuietlyAndLeavesNoTemporary) {
  TempFolder folder;
  const fs::path batch = folder.path() / "batch";
  fs::create_directories(batch);
  for (int file = 0; file < kBatchFiles; ++file) {
    writeBytes(batch / batchName(file), generatedScenario(3, kPaddingLines / 8, 200));
  }
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string command = std::string("LD_PRELOAD='") + REFUSE_NAMELESS_FILES +
                              "' ASAN_OPTIONS='" + (asan != nullptr ? asan : "") +
                              ":verify_asan_link_order=0' '" + RUMITAKU_CLI + "' '" +
                              batch.native() + "' 2>/dev/null | true";
  int written = 0;
  for (int round = 0; round < kBatchSignals; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int file = 0; file < kBatchFiles; ++file) fs::remove(batch / batchOutput(file));
    ASSERT_EQ(std::system(command.c_str()), 0);  // the pipeline's status: that of true
    EXPECT_EQ(leftoverTemporaries(batch).size(), 0U) << "temporary files left";
    for (int file = 0; file < kBatchFiles; ++file) {
      if (readIfPresent(batch / batchOutput(file))) ++written;
    }
  }
  std::cout << "[ PIPE     ] " << written << " outputs written in " << kBatchSignals
            << " runs ended by the closed pipe\n";
}

}  // namespace
}  // namespace rumitaku::robust
