// Every system call of a run made to fail in turn, the way SQLite tests its I/O
// errors: fail the Nth call for N = 1, 2, ... until a run makes fewer than N
// calls, once with a single failure and once with a failure that lasts. The
// same sweeps run on POSIX and on Windows, each over its own call table.
#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "renumber/run.h"
#include "tests/robust/fault_calls.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

struct Sweep {
  const char* name;
  bool lasting;
  bool oldOutput;  // an earlier output stands at the output name
  // Names shorter than their identifiers: the new file outgrows the scenario.
  bool shortNames = false;
  // Not 0: nameless files are refused with this error, so that the new file
  // is written under a temporary name of its own.
  int refuseNameless = 0;
};
void PrintTo(const Sweep& row, std::ostream* out) { *out << row.name; }

// The short names are E000 to E599, so that the pieces fill the staging
// buffer more than once.
std::string scenarioFor(const Sweep& sweep) {
  if (!sweep.shortNames) return generatedScenario(3, 1500, 100);
  const std::string bytes = generatedScenario(600, 1500, 100);
  std::string shortened;
  std::size_t done = 0;
  for (std::size_t at = bytes.find("EV_00"); at != std::string::npos;
       at = bytes.find("EV_00", done)) {
    shortened.append(bytes, done, at - done).append("E");
    done = at + 5;
  }
  return shortened.append(bytes, done);
}

// A generated scenario and what a run without faults makes of it; the calls
// fail only from then on.
class FaultInjection : public ::testing::TestWithParam<Sweep> {
 protected:
  void SetUp() override {
    writeBytes(scenario, scenarioBytes);
    RecordingNotifier reference;
    ASSERT_EQ(runRenumber(request, reference), RunOutcome::Succeeded);
    expectedOutput = *readIfPresent(output);
    useFailingCalls();
  }
  void TearDown() override {
    useRealCalls();
    injection = {};
  }

  TempFolder folder;
  const std::filesystem::path scenario = folder.path() / "a.snr";
  const std::filesystem::path output = folder.path() / "a_rnm.snr";
  const std::string scenarioBytes = scenarioFor(GetParam());
  const RenumberRequest request{.startNumberText = u"1", .scenarioPath = scenario};
  std::string expectedOutput;
};

constexpr std::string_view kOldOutput = "old output\r\n";

// A failure after the rename: the new file stands, but its folder was not flushed.
bool saysNotDurable(const std::u16string& text) {
  return text.find(u"停電などで失われるおそれがあります") != std::u16string::npos;
}

#if !defined(_WIN32)
// The bits the system takes from the mode of a new file.
unsigned currentMask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The permission bits of the file at path.
unsigned modeOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mode & 0777u;
}
#endif

// The words of a failure name its cause: never only the system's number.
bool namesItsCause(const std::u16string& text) {
  return text.find(u"システムエラー") == std::u16string::npos &&
         text.find(u"Windows のエラー") == std::u16string::npos;
}

TEST_P(FaultInjection, EveryFailingCallLeavesTheFilesWholeAndReportsOnce) {
  const Sweep sweep = GetParam();
#if !defined(_WIN32)
  // An earlier output that only its owner may read: the new file keeps that.
  constexpr unsigned kOldMode = 0600;
  const unsigned newMode = modeOf(scenario) & ~currentMask();
#endif

  int tried = 0;
  int failed = 0;
  for (const unsigned long error : errorClasses(sweep.lasting)) {
    for (int failAt = 1;; ++failAt) {
      SCOPED_TRACE("code " + std::to_string(error) + ", failing call " + std::to_string(failAt));
      std::filesystem::remove(output);
      if (sweep.oldOutput) {
        writeBytes(output, kOldOutput);
#if !defined(_WIN32)
        ::chmod(output.c_str(), kOldMode);
#endif
      }
      injection = {.calls = 0,
                   .failAt = failAt,
                   .lasting = sweep.lasting,
                   .fault = Fault::Error,
                   .injected = 0,
                   .refuseNameless = sweep.refuseNameless,
                   .namelessRefused = 0,
                   .folderSyncsFailed = 0,
                   .error = error};
      RecordingNotifier notifier;
      const RunOutcome outcome = runRenumber(request, notifier);
      const bool reached = injection.calls >= failAt;
      injection.failAt = 0;
      injection.refuseNameless = 0;

      EXPECT_EQ(readIfPresent(scenario), scenarioBytes);
      // Asserted: each leftover would add a call to the next run, and the sweep never end.
      ASSERT_TRUE(leftoverTemporaries(folder.path()).empty());
      ASSERT_EQ(notifier.messages.size(), 1u);
      EXPECT_TRUE(leftCursorOff(notifier));
      const auto old = sweep.oldOutput ? std::optional<std::string>(kOldOutput) : std::nullopt;
      if (outcome == RunOutcome::Succeeded) {
        EXPECT_EQ(notifier.messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(readIfPresent(output), expectedOutput);
#if !defined(_WIN32)
        EXPECT_EQ(modeOf(output), sweep.oldOutput ? kOldMode : newMode);
#endif
        // Success is told only once the new name is durable.
        EXPECT_EQ(injection.folderSyncsFailed, 0);
        if (sweep.refuseNameless != 0) {
          EXPECT_EQ(injection.namelessRefused, 1);
        }
      } else if (saysNotDurable(notifier.messages[0].text)) {
        EXPECT_EQ(outcome, RunOutcome::Failed);
        ++failed;
        EXPECT_TRUE(notifier.messages[0].text.starts_with(u"想定外エラー。残念。\r\n"));
        EXPECT_TRUE(namesItsCause(notifier.messages[0].text));
        EXPECT_EQ(readIfPresent(output), expectedOutput);
      } else {
        // An I/O error is never mistaken for a rejected input.
        EXPECT_EQ(outcome, RunOutcome::Failed);
        ++failed;
        EXPECT_EQ(notifier.messages[0].icon, MessageIcon::None);
        EXPECT_TRUE(notifier.messages[0].text.starts_with(u"想定外エラー。残念。\r\n"));
        EXPECT_TRUE(namesItsCause(notifier.messages[0].text));
        EXPECT_EQ(readIfPresent(output), old);
      }
      if (!reached) break;
      ++tried;
    }
  }
  EXPECT_GT(tried, 5);
  EXPECT_GT(failed, 5);
  std::cout << "[ FAULTS   ] " << sweep.name << ": " << tried << " failing calls tried, " << failed
            << " runs failed\n";
}

// A transfer cut short or interrupted is no failure: the loops go on. Without
// a lease the file is read from the start and read again for its digest, so
// that both of the read's loops meet them.
class BrokenTransfers : public FaultInjection {
 protected:
  void SetUp() override {
    FaultInjection::SetUp();
    refuseLeases();
  }
};

TEST_P(BrokenTransfers, EveryShortOrInterruptedTransferStillGivesTheWholeFile) {
  int injected = 0;
  const std::vector<Fault> faults = brokenTransfers(GetParam().lasting);
  for (const Fault fault : faults) {
    for (int failAt = 1;; ++failAt) {
      SCOPED_TRACE("call " + std::to_string(failAt));
      std::filesystem::remove(output);
      injection = {.calls = 0,
                   .failAt = failAt,
                   .lasting = GetParam().lasting,
                   .fault = fault,
                   .refuseNameless = GetParam().refuseNameless};
      RecordingNotifier notifier;
      const RunOutcome outcome = runRenumber(request, notifier);
      const bool reached = injection.calls >= failAt;
      injected += injection.injected > 0 ? 1 : 0;
      injection.failAt = 0;
      EXPECT_EQ(outcome, RunOutcome::Succeeded);
      EXPECT_EQ(readIfPresent(output), expectedOutput);
      EXPECT_EQ(readIfPresent(scenario), scenarioBytes);
      if (!reached) break;
    }
  }
  // Each broken transfer meets the run's two reads and its write at the least;
  // a lasting one meets more.
  const auto fewest = static_cast<int>(3 * faults.size());
  EXPECT_GE(injected, fewest);
  if (GetParam().lasting) {
    EXPECT_GT(injected, fewest);
  }
  std::cout << "[ FAULTS   ] " << GetParam().name << ": " << injected
            << " short or interrupted transfers tried\n";
}

INSTANTIATE_TEST_SUITE_P(, FaultInjection,
                         ::testing::Values(Sweep{"SingleNoOldOutput", false, false},
                                           Sweep{"SingleOverOldOutput", false, true},
                                           Sweep{"LastingNoOldOutput", true, false},
                                           Sweep{"LastingOverOldOutput", true, true},
                                           Sweep{"SingleShortNames", false, true, true},
                                           Sweep{"LastingShortNames", true, false, true}),
                         RowName());

#if !defined(_WIN32)
// Where no nameless file can be made, each way a file system refuses one.
INSTANTIATE_TEST_SUITE_P(
    Named, FaultInjection,
    ::testing::Values(Sweep{"SingleNoOldOutput", false, false, false, EOPNOTSUPP},
                      Sweep{"SingleOverOldOutput", false, true, false, EISDIR},
                      Sweep{"LastingNoOldOutput", true, false, false, EINVAL},
                      Sweep{"LastingOverOldOutput", true, true, false, EOPNOTSUPP},
                      Sweep{"SingleShortNames", false, true, true, EINVAL}),
    RowName());

INSTANTIATE_TEST_SUITE_P(Named, BrokenTransfers,
                         ::testing::Values(Sweep{"Once", false, false, false, EOPNOTSUPP},
                                           Sweep{"Lasting", true, false, false, EISDIR}),
                         RowName());
#endif

INSTANTIATE_TEST_SUITE_P(, BrokenTransfers,
                         ::testing::Values(Sweep{"Once", false, false},
                                           Sweep{"Lasting", true, false},
                                           Sweep{"OnceShortNames", false, false, true},
                                           Sweep{"LastingShortNames", true, false, true}),
                         RowName());

}  // namespace
}  // namespace rumitaku::robust
