// The edges of a run on POSIX: a scenario that changes while it is read, the
// permissions of the new file, names that are not UTF-8, and signals that end
// the process while a named temporary file stands in the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "renumber/messages.h"
#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"
#include "tests/robust/test_clock.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;

constexpr std::string_view kOldOutput = "an output of an earlier run\r\n";

// What the injected calls do besides the real call; set by each test.
struct Hooks {
  int reads = 0;
  int fstats = 0;
  std::function<void(int read)> beforeRead;
  std::function<void(int fstat, struct stat&)> afterFstat;
  std::function<void(std::size_t size)> duringWrite;
  std::function<void()> beforeRename;
  bool refuseNameless = false;
};
Hooks hooks;

int hookedOpen(const char* path, int flags, mode_t mode) {
  if (hooks.refuseNameless && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return sys::kRealCalls.open(path, flags, mode);
}
ssize_t hookedRead(int fd, void* buffer, size_t size) {
  if (hooks.beforeRead) hooks.beforeRead(++hooks.reads);
  return sys::kRealCalls.read(fd, buffer, size);
}
int hookedFstat(int fd, struct stat* status) {
  const int result = sys::kRealCalls.fstat(fd, status);
  if (result == 0 && hooks.afterFstat) hooks.afterFstat(++hooks.fstats, *status);
  return result;
}
// Half the bytes go out, then the hook runs: the write is under way.
ssize_t hookedWrite(int fd, const void* buffer, size_t size) {
  const ssize_t written = sys::kRealCalls.write(fd, buffer, size > 1 ? size / 2 : size);
  if (hooks.duringWrite) hooks.duringWrite(size);
  return written;
}
int hookedRename(const char* from, const char* to) {
  if (hooks.beforeRename) hooks.beforeRename();
  return sys::kRealCalls.rename(from, to);
}
// A file system without leases, as NFS: the checks of size, time and identity
// alone. (Under a real lease, the resizes below would wait for the run.)
int noLeases(int, int, int) {
  errno = EINVAL;
  return -1;
}

sys::Calls hookedCalls() {
  sys::Calls calls = sys::kRealCalls;
  calls.open = &hookedOpen;
  calls.read = &hookedRead;
  calls.fstat = &hookedFstat;
  calls.write = &hookedWrite;
  calls.rename = &hookedRename;
  calls.fcntl = &noLeases;
  // Saved long before the run: the read itself meets the changes below, not
  // the quiet time's watch.
  calls.clock_gettime = &testClockNow;
  return calls;
}

class Edges : public ::testing::Test {
 protected:
  void SetUp() override {
    writeBytes(scenario, scenarioBytes);
    sys::calls = hookedCalls();
    testClock.wallShift = std::chrono::hours(1);
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    testClock = {};
    hooks = {};
  }

  RunOutcome run(const fs::path& path) {
    return runRenumber({.startNumberText = u"1", .scenarioPath = path}, notifier);
  }
  std::u16string onlyMessage() const {
    EXPECT_EQ(notifier.messages.size(), 1u);
    return notifier.messages.empty() ? u"" : notifier.messages[0].text;
  }

  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
  const fs::path output = folder / "a_rnm.snr";
  const std::string scenarioBytes = generatedScenario(3, 200, 50);
  RecordingNotifier notifier;
};

// A file that changes between the open and the read, or during the read, where
// no lease can be had.
struct ChangeRow {
  const char* name;
  std::function<void(const fs::path& scenario)> arrange;
};

const ChangeRow kChangeRows[] = {
    {"ShrinksBeforeTheRead",
     [](const fs::path& scenario) {
       hooks.beforeRead = [scenario](int read) {
         if (read == 1) fs::resize_file(scenario, 100);
       };
     }},
    {"GrowsDuringTheRead",
     [](const fs::path& scenario) {
       hooks.beforeRead = [scenario](int read) {
         if (read == 2) fs::resize_file(scenario, fs::file_size(scenario) + 4096);
       };
     }},
    {"ChangedInPlaceDuringTheRead",
     [](const fs::path&) {
       hooks.afterFstat = [](int fstat, struct stat& status) {
         if (fstat == 2) ++status.st_mtim.tv_nsec;
       };
     }},
    {"ReplacedByAnotherFileDuringTheRead",
     [](const fs::path&) {
       hooks.afterFstat = [](int fstat, struct stat& status) {
         if (fstat == 2) ++status.st_ino;
       };
     }},
};

class ChangedWhileRead : public Edges, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(ChangedWhileRead, IsRefusedAndNothingIsWritten) {
  writeBytes(output, kOldOutput);
  GetParam().arrange(scenario);
  EXPECT_EQ(run(scenario), RunOutcome::Rejected);
  EXPECT_EQ(notifier.events, (std::vector<std::string>{"busy on", "busy off", "warning"}));
  EXPECT_EQ(onlyMessage(), scenarioChangedWhileRead(scenario));
  EXPECT_EQ(readIfPresent(output), kOldOutput);
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
}

INSTANTIATE_TEST_SUITE_P(, ChangedWhileRead, ::testing::ValuesIn(kChangeRows), RowName());

// Permissions through the nameless file and the named one: a new output gets
// the scenario's bits less the umask; a replaced one keeps its own bits, but
// none that the scenario lacks, whatever the umask.
struct ModeRow {
  const char* name;
  mode_t scenario;
  mode_t umask;
  std::optional<mode_t> earlierOutput;
  mode_t expected;
};

const ModeRow kModeRows[] = {
    {"Usual", 0644, 022, std::nullopt, 0644},
    {"PrivateStaysPrivate", 0600, 022, std::nullopt, 0600},
    {"UmaskNarrows", 0666, 022, std::nullopt, 0644},
    {"GroupUmask", 0664, 027, std::nullopt, 0640},
    {"ExecutableBitsFollow", 0755, 022, std::nullopt, 0755},
    {"StrictUmask", 0644, 077, std::nullopt, 0600},
    {"EarlierOutputKeepsItsNarrowerBits", 0664, 002, 0640, 0640},
    {"EarlierOutputIgnoresTheUmask", 0664, 077, 0664, 0664},
    {"EarlierPrivateOutputStaysPrivate", 0666, 0, 0600, 0600},
    {"PrivateScenarioOverGroupReadable", 0600, 022, 0640, 0600},
    {"PrivateScenarioOverWorldWritable", 0600, 022, 0666, 0600},
    {"PrivateScenarioOverWorldReadable", 0600, 0, 0644, 0600},
    {"PrivateScenarioOverOthersOnly", 0600, 077, 0604, 0600},
    {"GroupScenarioOverOthersReadable", 0640, 022, 0664, 0640},
    {"ExecutableOnlyWhereBothAre", 0755, 022, 0644, 0644},
    {"ExecutableEarlierOverPlainScenario", 0644, 022, 0751, 0640},
    {"WriteOnlyOwnerKept", 0644, 022, 0204, 0204},
};

// A row's name and the way the new file is written, for the tables run both ways.
constexpr auto kRowAndWay = [](const auto& row) {
  return std::string(std::get<0>(row.param).name) + (std::get<1>(row.param) ? "Named" : "Nameless");
};

class Permissions : public Edges,
                    public ::testing::WithParamInterface<std::tuple<ModeRow, bool>> {};

TEST_P(Permissions, AreThoseOfACopy) {
  const auto& [row, refuseNameless] = GetParam();
  hooks.refuseNameless = refuseNameless;
  ::chmod(scenario.c_str(), row.scenario);
  if (row.earlierOutput) {
    writeBytes(output, kOldOutput);
    ::chmod(output.c_str(), *row.earlierOutput);
  }
  const mode_t previousUmask = ::umask(row.umask);
  const RunOutcome outcome = run(scenario);
  ::umask(previousUmask);
  ASSERT_EQ(outcome, RunOutcome::Succeeded)
      << std::string(onlyMessage().begin(), onlyMessage().end());
  struct stat status {};
  ASSERT_EQ(::stat(output.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, row.expected) << std::oct << (status.st_mode & 07777);
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
}

INSTANTIATE_TEST_SUITE_P(, Permissions,
                         ::testing::Combine(::testing::ValuesIn(kModeRows), ::testing::Bool()),
                         kRowAndWay);

// An earlier output's access ACL goes over to the new file, with the owner,
// mask and others entries narrowed to the scenario's bits, as getfacl reads
// them (numeric ids, no effective rights); an ACL that a folder's default
// gives the new file goes where the earlier output had none.
struct AccessRow {
  const char* name;
  mode_t scenario;
  mode_t earlierOutput;
  const char* earlierAccess;  // setfacl -m, or empty
  const char* folderDefault;  // setfacl -d -m on the folder, or empty
  const char* expected;
};

const AccessRow kAccessRows[] = {
    {"NamedUserKeptAndGroupNotWidened", 0640, 0600, "u:4242:r,g::-,m::r", "",
     "user::rw-\nuser:4242:r--\ngroup::---\nmask::r--\nother::---\n\n"},
    {"MaskNarrowedToAPrivateScenario", 0600, 0600, "u:4242:r,g::-,m::r", "",
     "user::rw-\nuser:4242:r--\ngroup::---\nmask::---\nother::---\n\n"},
    {"OthersAndMaskNarrowed", 0640, 0644, "g:4343:rw", "",
     "user::rw-\ngroup::r--\ngroup:4343:rw-\nmask::r--\nother::---\n\n"},
    {"OwnerNarrowed", 0444, 0644, "u:4242:rw", "",
     "user::r--\nuser:4242:rw-\ngroup::r--\nmask::r--\nother::r--\n\n"},
    {"FolderDefaultDroppedWithoutAnEarlierAcl", 0644, 0640, "", "u:4242:rw",
     "user::rw-\ngroup::r--\nother::---\n\n"},
    {"EarlierAclOverTheFolderDefault", 0644, 0640, "u:4343:r", "u:4242:rw",
     "user::rw-\nuser:4343:r--\ngroup::r--\nmask::r--\nother::---\n\n"},
};

// What a command prints, and whether it ended with 0.
std::pair<bool, std::string> commandOutput(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return {false, {}};
  std::string text;
  char buffer[512];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  return {::pclose(pipe) == 0, text};
}

std::string quoted(const fs::path& path) { return "'" + path.native() + "'"; }

class AccessLists : public Edges,
                    public ::testing::WithParamInterface<std::tuple<AccessRow, bool>> {};

TEST_P(AccessLists, OfTheEarlierOutputGoOverNarrowed) {
  const auto& [row, refuseNameless] = GetParam();
  hooks.refuseNameless = refuseNameless;
  writeBytes(output, kOldOutput);
  ::chmod(scenario.c_str(), row.scenario);
  ::chmod(output.c_str(), row.earlierOutput);
  if (!commandOutput("setfacl -m u:4242:r " + quoted(folder.path())).first ||
      !commandOutput("setfacl -b " + quoted(folder.path())).first) {
    GTEST_SKIP() << "no POSIX ACLs here (no setfacl, or a file system without them)";
  }
  if (*row.earlierAccess != '\0') {
    ASSERT_TRUE(
        commandOutput(std::string("setfacl -m ") + row.earlierAccess + " " + quoted(output)).first);
  }
  if (*row.folderDefault != '\0') {
    ASSERT_TRUE(commandOutput(std::string("setfacl -d -m ") + row.folderDefault + " " +
                              quoted(folder.path()))
                    .first);
  }
  ASSERT_EQ(run(scenario), RunOutcome::Succeeded)
      << std::string(onlyMessage().begin(), onlyMessage().end());
  const auto [read, access] =
      commandOutput("getfacl -n --omit-header --no-effective " + quoted(output));
  ASSERT_TRUE(read);
  EXPECT_EQ(access, row.expected);
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
}

INSTANTIATE_TEST_SUITE_P(, AccessLists,
                         ::testing::Combine(::testing::ValuesIn(kAccessRows), ::testing::Bool()),
                         kRowAndWay);

// シナリオ/テスト.snr as Shift_JIS bytes, the way an archive made on Windows unpacks.
TEST_F(Edges, ShiftJisNamedScenarioInAShiftJisNamedFolder) {
  const fs::path sjisFolder = folder / "\x83\x56\x83\x69\x83\x8A\x83\x49";
  fs::create_directory(sjisFolder);
  writeBytes(sjisFolder / "\x83\x65\x83\x58\x83\x67.snr", scenarioBytes);
  EXPECT_EQ(run(sjisFolder / "\x83\x65\x83\x58\x83\x67.snr"), RunOutcome::Succeeded);
  EXPECT_TRUE(readIfPresent(sjisFolder / "\x83\x65\x83\x58\x83\x67_rnm.snr").has_value());
  const std::u16string message = onlyMessage();
  EXPECT_NE(message.find(u"/シナリオ/テスト_rnm.snr です。"), std::u16string::npos);
  EXPECT_EQ(message.find(u'\uFFFD'), std::u16string::npos);
}

struct ShownPathRow {
  const char* name;
  fs::path path;
  std::u16string_view shown;
};

const ShownPathRow kShownPathRows[] = {
    {"Utf8", u8"/scn/夜.snr", u"/scn/夜.snr"},
    {"ShiftJis", "/\x83\x56\x83\x69\x83\x8A\x83\x49/a.snr", u"/シナリオ/a.snr"},
    {"EachPartOnItsOwn", u8"/夜/\x83\x65.snr", u"/夜/テ.snr"},
    {"ByteThatStartsNoCharacter", "/scn/\x83\x65\x85\x40.snr", u"/scn/テ\\x85@.snr"},
    {"LeadByteWithoutATrail", "/scn/a\x83", u"/scn/a\\x83"},
    // Windows gives these single bytes code points that no font draws.
    {"SingleBytesOfNoCharacter", "/scn/\x80\xa0\xfd\xfe\xff\x83\x65",
     u"/scn/\\x80\\xa0\\xfd\\xfe\\xffテ"},
    {"HalfWidthKatakana", "/scn/\xb1\xdf\x83\x65", u"/scn/ｱﾟテ"},
};

class ShownPath : public ::testing::TestWithParam<ShownPathRow> {};

TEST_P(ShownPath, IsUtf8OrCodePage932WithUndecodableBytesEscaped) {
  EXPECT_EQ(displayPath(GetParam().path), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, ShownPath, ::testing::ValuesIn(kShownPathRows), RowName());

// A signal while a named temporary file stands, at the write where the system
// refuses nameless files: the file goes, the signal ends the process. A signal
// at the rename waits for it: the new output stands whole and nothing else.
struct SignalRow {
  const char* name;
  int signal;
  bool atTheRename;
};

const SignalRow kSignalRows[] = {
    {"TermDuringTheWrite", SIGTERM, false}, {"IntDuringTheWrite", SIGINT, false},
    {"HupDuringTheWrite", SIGHUP, false},   {"TermBeforeTheRename", SIGTERM, true},
    {"IntBeforeTheRename", SIGINT, true},   {"HupBeforeTheRename", SIGHUP, true},
};

class EndingSignal : public Edges, public ::testing::WithParamInterface<SignalRow> {};

TEST_P(EndingSignal, LeavesNoFileAndTheOldOutputWhole) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const SignalRow row = GetParam();
  writeBytes(output, kOldOutput);
  const std::string large = generatedScenario(3, 40'000, 200);
  writeBytes(scenario, large);
  const auto endTheProcess = [&row] { ::raise(row.signal); };
  EXPECT_EXIT(
      {
        if (row.atTheRename) {
          hooks.beforeRename = endTheProcess;
        } else {
          hooks.refuseNameless = true;
          hooks.duringWrite = [&](std::size_t size) {
            if (size > 1'000'000) endTheProcess();
          };
        }
        run(scenario);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(row.signal), "");
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
  const std::optional<std::string> found = readIfPresent(output);
  ASSERT_TRUE(found.has_value());
  if (row.atTheRename) {
    // Whole: each EV_0000n became CE_000n, one byte shorter.
    std::size_t names = 0;
    for (auto at = large.find("EV_"); at != std::string::npos; at = large.find("EV_", at + 1)) {
      ++names;
    }
    EXPECT_EQ(found->size(), large.size() - names);
    EXPECT_EQ(found->find("EV_"), std::string::npos);
  } else {
    EXPECT_TRUE(*found == kOldOutput) << found->size() << " bytes";
  }
  EXPECT_TRUE(readIfPresent(scenario) == large);
}

INSTANTIATE_TEST_SUITE_P(, EndingSignal, ::testing::ValuesIn(kSignalRows), RowName());

// A process that ignored the signal before the run (as under nohup) still does.
TEST_F(Edges, AnIgnoredSignalStaysIgnoredDuringTheWrite) {
  writeBytes(output, kOldOutput);
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGHUP, &ignore, &previous);
  hooks.refuseNameless = true;
  hooks.duringWrite = [](std::size_t) { ::raise(SIGHUP); };
  EXPECT_EQ(run(scenario), RunOutcome::Succeeded);
  ::sigaction(SIGHUP, &previous, nullptr);
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
  EXPECT_NE(readIfPresent(output), kOldOutput);
}

}  // namespace
}  // namespace rumitaku::robust
