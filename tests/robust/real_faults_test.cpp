// Real faults of the file system, not injected ones: where the output cannot
// go, a scenario that is not an ordinary file or changes under the run, and
// paths that are long, linked or Japanese.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <functional>

#include "renumber/messages.h"
#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;

// expectFailure wants each failure text to begin with this line; LongFileName also uses it to
// check the words that come right after it.
constexpr std::u16string_view kFailurePrefix = u"想定外エラー。残念。\r\n";
constexpr std::string_view kOldOutput = "old output\r\n";

// The outcome together with all that was shown. It is filled by a run in this process, or rebuilt
// from a pipe when the run took place in a child.
struct Result {
  RunOutcome outcome;
  RecordingNotifier notifier;
};

// The notifier lives inside the result, so the recording goes back to the caller with the outcome.
// Failed is just a starting value, overwritten as soon as runRenumber returns.
Result run(const fs::path& scenario) {
  Result result{RunOutcome::Failed, {}};
  result.outcome =
      runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, result.notifier);
  return result;
}

// One failure message, shown with the cursor off, naming the given reason.
void expectFailure(const Result& result, std::u16string_view reason) {
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  // Stops this helper before it indexes an empty list; the ASSERT leaves the helper, not the test
  // that called it.
  ASSERT_EQ(result.notifier.messages.size(), 1u);
  const Shown& message = result.notifier.messages[0];
  EXPECT_EQ(message.icon, MessageIcon::None);
  EXPECT_TRUE(message.text.starts_with(kFailurePrefix));
  // On a mismatch the UTF-16 text goes out as raw bytes, two for each unit, since a narrow stream
  // has no printer for std::u16string.
  EXPECT_NE(message.text.find(reason), std::u16string::npos)
      << std::string(reinterpret_cast<const char*>(message.text.data()), message.text.size() * 2);
  EXPECT_TRUE(leftCursorOff(result.notifier));
}

// One warning, shown with the cursor off: what is wrong (its first line ends
// in firstLineEnd), then after CR LF why.
void expectRefusal(const Result& result, std::u16string_view firstLineEnd) {
  EXPECT_EQ(result.outcome, RunOutcome::Rejected);
  ASSERT_EQ(result.notifier.messages.size(), 1u);
  const Shown& message = result.notifier.messages[0];
  EXPECT_EQ(message.icon, MessageIcon::Warning);
  // The path stands in the first line, so that line is compared by its end alone. Without a CR LF
  // there is no second line to say why, and the check fails.
  const std::size_t end = message.text.find(u"\r\n");
  ASSERT_NE(end, std::u16string::npos);
  EXPECT_TRUE(std::u16string_view(message.text).substr(0, end).ends_with(firstLineEnd));
  EXPECT_TRUE(leftCursorOff(result.notifier));
}

void expectSuccess(const Result& result, const fs::path& output) {
  EXPECT_EQ(result.outcome, RunOutcome::Succeeded);
  ASSERT_EQ(result.notifier.messages.size(), 1u);
  EXPECT_EQ(result.notifier.messages[0].icon, MessageIcon::Information);
  // The message has to name the new file by the very path the test expects, so a file written
  // beside the wrong folder or link is noticed here.
  EXPECT_NE(result.notifier.messages[0].text.find(output.u16string()), std::u16string::npos);
  EXPECT_TRUE(readIfPresent(output).has_value());
}

// The tear-down checks whatever scenario and scenarioBytes hold at the end. A test that moves its
// scenario elsewhere sets these members again and keeps the check; one that uses a path of its own
// has to compare the bytes itself.
class RealFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario = folder.path() / "a.snr";
    output = folder.path() / "a_rnm.snr";
    writeBytes(scenario, scenarioBytes);
  }
  void TearDown() override {
    // This reads the scenario back, so a test that took away rights must have restored them by
    // now.
    EXPECT_EQ(readIfPresent(scenario), scenarioBytes);
    EXPECT_TRUE(leftoverTemporaries(scenario.parent_path()).empty());
  }

  TempFolder folder;
  std::string scenarioBytes = generatedScenario(3);
  fs::path scenario;
  fs::path output;
};

// --- Where the output cannot go --------------------------------------------

// Runs in a child that has given up root, since root writes where it likes.
// The child reports the outcome, the icon and the text through a pipe.
std::optional<Result> runAsNobody(const fs::path& scenario) {
  // Memory written after the fork stays in the child, so the result crosses as bytes: two ints,
  // one byte for the cursor, then the UTF-16 text up to the end of the stream.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    // The group goes first: once the user ID is no longer root, the process may not change its
    // group. Status 77 makes the parent return nullopt, which the test turns into a skip.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
    Result result = run(scenario);
    const int header[2] = {static_cast<int>(result.outcome),
                           static_cast<int>(result.notifier.messages.at(0).icon)};
    const std::u16string& text = result.notifier.messages.at(0).text;
    const bool busyOff = leftCursorOff(result.notifier);
    // The order of these writes is the layout the parent decodes by offset. After one failure the
    // later writes are left out, and the exit status 1 tells the parent to discard what came.
    bool ok = ::write(pipeFds[1], header, sizeof header) == sizeof header;
    ok = ok && ::write(pipeFds[1], &busyOff, 1) == 1;
    ok = ok && ::write(pipeFds[1], text.data(), text.size() * 2) >= 0;
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string bytes;
  char buffer[4096];
  // Zero, the end of the stream, comes once every write end is closed: the parent's just above and
  // the child's at its exit. Reading comes before waitpid, since a child blocked on a full pipe
  // would not exit.
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Nine bytes are the least a complete report has: two ints of 4 bytes and the cursor byte.
  // Anything shorter, or a child that did not exit with 0, counts as no result.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() < 9) return std::nullopt;
  int header[2];
  std::memcpy(header, bytes.data(), sizeof header);
  Result result{static_cast<RunOutcome>(header[0]), {}};
  // The text begins at offset 9: a report of 29 bytes holds (29 - 9) / 2 = 10 units. It is copied
  // with memcpy because an odd offset is not aligned for char16_t.
  std::u16string text((bytes.size() - 9) / 2, u'\0');
  std::memcpy(text.data(), bytes.data() + 9, text.size() * 2);
  result.notifier.messages.push_back({text, static_cast<MessageIcon>(header[1])});
  // Just the answer of leftCursorOff crossed the pipe, so one event stands in for the child's
  // whole list, and expectFailure can ask the same question of this result.
  result.notifier.events.push_back(bytes[8] != 0 ? "busy off" : "busy on");
  return result;
}

// What a user without the rights meets: folder and scenario get these
// permissions, and the description starts with `what` and names the refusal.
struct Rights {
  const char* name;
  fs::perms folder;
  fs::perms scenario;
  std::u16string_view what;
};
void PrintTo(const Rights& row, std::ostream* out) { *out << row.name; }

// Granted to owner, group and others alike, so a row means the same for the file's owner and for
// the child that became nobody.
constexpr fs::perms kReadable =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// On a folder the execute bit is the right to reach the names inside it; the read bit alone merely
// lists them.
constexpr fs::perms kSearchable =
    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

class WithoutRights : public RealFaults, public ::testing::WithParamInterface<Rights> {};

TEST_P(WithoutRights, EndInTheFailurePathWithoutAFile) {
  const fs::path locked = folder.path() / "locked";
  fs::create_directory(locked);
  // The member is set anew, so the tear-down looks at this file and for temporaries in the locked
  // folder.
  scenario = locked / "a.snr";
  writeBytes(scenario, scenarioBytes);
  // The child has to pass through the temporary folder to reach the locked one. If it could not,
  // each row would fail here and not at the right it is about.
  fs::permissions(folder.path(), fs::perms::owner_all | kReadable | kSearchable);
  // Before the folder's own permissions: once the folder cannot be searched, an ordinary user no
  // longer reaches the scenario by its path.
  fs::permissions(scenario, GetParam().scenario);
  fs::permissions(locked, GetParam().folder);
  std::optional<Result> result;
  if (::geteuid() == 0) {
    result = runAsNobody(scenario);
  } else {
    result = run(scenario);
  }
  // Folder first, for the same reason in reverse. Both are restored ahead of the skip and the
  // checks, as the tear-down runs after a skip too and reads the scenario.
  fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);  // for the clean-up
  fs::permissions(scenario, fs::perms::owner_read, fs::perm_options::add);
  if (!result) GTEST_SKIP() << "root here cannot give up its rights (setuid to nobody failed)";
  expectFailure(*result, GetParam().what);
  EXPECT_NE(result->notifier.messages.at(0).text.find(u"アクセスが許可されていません"),
            std::u16string::npos);
  EXPECT_FALSE(fs::exists(locked / "a_rnm.snr"));
}

// Each row stops the run at another step. Folder 0555 with file 0644: the scenario is read, but no
// file can be created. Folder 0755 with file 0000: it is found but not opened. Folder 0644 with
// file 0644: without the execute bit even the presence test is refused.
INSTANTIATE_TEST_SUITE_P(
    , WithoutRights,
    ::testing::Values(Rights{"OutputFolderNotWritable", kReadable | kSearchable,
                             kReadable | fs::perms::owner_write, u"新しいファイルを作成できません"},
                      Rights{"ScenarioNotReadable", fs::perms::owner_all | kReadable | kSearchable,
                             fs::perms::none, u"シナリオファイルを開けません"},
                      Rights{"FolderNotSearchable",
                             fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read,
                             kReadable | fs::perms::owner_write,
                             u"シナリオファイルの有無を確かめられません"}),
    RowName());

TEST_F(RealFaults, OutputNameHeldByAFolder) {
  fs::create_directory(output);
  // Something inside the folder shows afterwards that it was neither emptied nor replaced.
  writeBytes(output / "inside", "kept");
  expectFailure(run(scenario), u"フォルダー");
  EXPECT_TRUE(fs::is_directory(output));
  EXPECT_EQ(readIfPresent(output / "inside"), "kept");
}

TEST_F(RealFaults, OutputNameHeldByAReadOnlyFile) {
  writeBytes(output, kOldOutput);
  // A rename over a read-only file succeeds where the folder is writable, since the file's own
  // bits do not count for it. The refusal therefore has to come from a look at the target, and it
  // holds for root as well.
  fs::permissions(output, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  expectFailure(run(scenario), u"読み取り専用");
  EXPECT_EQ(readIfPresent(output), kOldOutput);
}

// Writing through the output name would change the scenario itself; the new
// file replaces the name, and the scenario keeps its bytes (checked on tear-down).
TEST_F(RealFaults, OutputNameSymbolicallyLinkedToTheScenario) {
  fs::create_symlink(scenario, output);
  expectSuccess(run(scenario), output);
  // expectSuccess reads through the name and would be content with a link still in place, so the
  // link's absence is checked apart.
  EXPECT_FALSE(fs::is_symlink(output));
}

// The scenario is the very file at the output's name: the new file would take
// the scenario's place, so nothing is written and the run says why.
struct OwnOutput {
  const char* name;
  // Called with the scenario already written at the first path; afterwards both paths must lead to
  // that one file.
  void (*link)(const fs::path& scenario, const fs::path& output);
};
void PrintTo(const OwnOutput& row, std::ostream* out) { *out << row.name; }

class ScenarioIsItsOwnOutput : public RealFaults,
                               public ::testing::WithParamInterface<OwnOutput> {};

TEST_P(ScenarioIsItsOwnOutput, IsRefusedAndNothingIsWritten) {
  GetParam().link(scenario, output);
  // Taken after the set-up: false for the hard link, true for the two rows that link symbolically.
  // The comparison after the run shows whether the name was replaced by another kind of file.
  const bool wasSymlink = fs::is_symlink(scenario);
  const Result result = run(scenario);
  EXPECT_EQ(result.outcome, RunOutcome::Rejected);
  ASSERT_EQ(result.notifier.messages.size(), 1u);
  EXPECT_EQ(result.notifier.messages[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(result.notifier.messages[0].text.starts_with(
      u"新しいファイルを書くとシナリオファイルが失われるため、何も書きませんでした。\r\n"));
  EXPECT_TRUE(leftCursorOff(result.notifier));
  EXPECT_EQ(readIfPresent(output), scenarioBytes);
  EXPECT_EQ(fs::is_symlink(scenario), wasSymlink);
}

INSTANTIATE_TEST_SUITE_P(
    , ScenarioIsItsOwnOutput,
    ::testing::Values(OwnOutput{"HardLinks",
                                [](const fs::path& scenario, const fs::path& output) {
                                  // Two equal names for one file: no link to follow, so the paths
                                  // alone do not show that they are the same.
                                  fs::create_hard_link(scenario, output);
                                }},
                      OwnOutput{"ScenarioLinksToTheOutputName",
                                [](const fs::path& scenario, const fs::path& output) {
                                  // The bytes now stand under the output's name, and the
                                  // scenario's name is a link to it. The target is a bare file
                                  // name, resolved in the link's own folder.
                                  fs::rename(scenario, output);
                                  fs::create_symlink(output.filename(), scenario);
                                }},
                      OwnOutput{"ScenarioLinksToALinkToTheOutputName",
                                [](const fs::path& scenario, const fs::path& output) {
                                  // A chain of two: a.snr leads to via, and via to a_rnm.snr.
                                  // Looking at the first link's target alone would find the name
                                  // "via" and miss the output.
                                  fs::rename(scenario, output);
                                  fs::create_symlink(output, scenario.parent_path() / "via");
                                  fs::create_symlink("via", scenario);
                                }}),
    RowName());

// The set-up replaces that of RealFaults entirely: scenario and output go on a small file system
// mounted inside the temporary folder.
class FullDisk : public RealFaults {
 protected:
  void SetUp() override {
    disk = folder.path() / "disk";
    fs::create_directory(disk);
    if (::mount("rumitaku-test", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
      GTEST_SKIP() << "no small tmpfs could be mounted here (needs root and mount rights)";
    }
    // Set once the mount has succeeded. A skip in the set-up still leads to the tear-down, which
    // without the mount has no scenario to compare and nothing to unmount.
    mounted = true;
    // The scenario fits on the disk, beside an old output; a second copy does not.
    scenarioBytes = generatedScenario(3, 1200, 100);
    scenario = disk / "a.snr";
    output = disk / "a_rnm.snr";
    writeBytes(scenario, scenarioBytes);
    writeBytes(output, kOldOutput);
  }
  void TearDown() override {
    if (!mounted) return;
    // The checks of RealFaults read files on the small disk, so they come before the unmount. The
    // unmount in turn comes before the temporary folder is destroyed as a member.
    RealFaults::TearDown();
    ::umount2(disk.c_str(), MNT_DETACH);
  }

  fs::path disk;
  bool mounted = false;
};

TEST_F(FullDisk, KeepsTheOldOutputAndLeavesNoTemporaryFile) {
  // Guards the premise: above 128 KiB, two files of this size exceed the 256 KiB disk. A smaller
  // generated scenario would leave room, and the disk would not fill.
  ASSERT_GT(scenarioBytes.size(), 128u * 1024);
  expectFailure(run(scenario), u"ディスクの空き容量が足りません");
  EXPECT_EQ(readIfPresent(output), kOldOutput);
}

// --- A scenario that is not an ordinary file -------------------------------

struct NotOrdinary {
  const char* name;
  // Gets the test's own folder and returns the path to run on, which for the devices lies outside
  // that folder.
  std::function<fs::path(const fs::path& folder)> make;
  // A FIFO or device, told apart from a folder and from nothing at all.
  enum class There { Device, Folder, Nothing } there;
};
void PrintTo(const NotOrdinary& row, std::ostream* out) { *out << row.name; }

// Not built on RealFaults, whose tear-down would expect an ordinary scenario with known bytes.
class NotAnOrdinaryFile : public ::testing::TestWithParam<NotOrdinary> {};

TEST_P(NotAnOrdinaryFile, IsAWarningThatSaysWhatIsThereWithoutTouchingTheCursor) {
  TempFolder folder;
  const fs::path path = GetParam().make(folder.path());
  const Result result = run(path);
  EXPECT_EQ(result.outcome, RunOutcome::Rejected);
  ASSERT_EQ(result.notifier.messages.size(), 1u);
  // The common start of two answers: a folder adds what it is and what to choose, while a path
  // with nothing there gets these words and no more.
  const std::u16string named = u"シナリオファイルが存在しません\r\n「" + path.u16string() + u"」";
  switch (GetParam().there) {
    case NotOrdinary::There::Device:
      EXPECT_EQ(result.notifier.messages[0].text, scenarioNotOrdinary(path));
      break;
    case NotOrdinary::There::Folder:
      EXPECT_EQ(result.notifier.messages[0].text,
                named + u"はフォルダーです。シナリオファイル（.snr）を選んでください。");
      break;
    case NotOrdinary::There::Nothing:
      EXPECT_EQ(result.notifier.messages[0].text, named);
      break;
  }
  EXPECT_EQ(result.notifier.messages[0].icon, MessageIcon::Warning);
  // These paths are turned down before the cursor is changed at all. The pseudo files further down
  // are checked for a cursor left off instead.
  EXPECT_FALSE(touchedCursor(result.notifier));
}

INSTANTIATE_TEST_SUITE_P(
    , NotAnOrdinaryFile,
    ::testing::Values(NotOrdinary{"Fifo",
                                  [](const fs::path& folder) {
                                    // Nobody writes to this FIFO, so a plain blocking open for
                                    // reading would wait without end; the run has to judge it by
                                    // its type.
                                    const fs::path path = folder / "fifo.snr";
                                    ::mkfifo(path.c_str(), 0644);
                                    return path;
                                  },
                                  NotOrdinary::There::Device},
                      NotOrdinary{"NullDevice",
                                  [](const fs::path&) { return fs::path("/dev/null"); },
                                  NotOrdinary::There::Device},
                      NotOrdinary{"ZeroDevice",
                                  [](const fs::path&) { return fs::path("/dev/zero"); },
                                  NotOrdinary::There::Device},
                      NotOrdinary{"LinkToADevice",
                                  [](const fs::path& folder) {
                                    // The link is followed and its target judged, so the answer is
                                    // that of the device itself.
                                    fs::create_symlink("/dev/null", folder / "null.snr");
                                    return folder / "null.snr";
                                  },
                                  NotOrdinary::There::Device},
                      NotOrdinary{"Folder",
                                  [](const fs::path& folder) {
                                    fs::create_directory(folder / "f.snr");
                                    return folder / "f.snr";
                                  },
                                  NotOrdinary::There::Folder},
                      NotOrdinary{"DanglingLink",
                                  [](const fs::path& folder) {
                                    // The name exists as a link, but following it finds no file,
                                    // so the answer is the one for a path with nothing there.
                                    fs::create_symlink(folder / "gone.snr", folder / "l.snr");
                                    return folder / "l.snr";
                                  },
                                  NotOrdinary::There::Nothing}),
    RowName());

// --- Files the kernel makes up as they are read -----------------------------

// Ordinary files by their type, but their size (0, or a page) says nothing of
// what a read gives: not files to read, never "changed during the read".
class PseudoFile : public ::testing::TestWithParam<const char*> {};

TEST_P(PseudoFile, IsNotAnOrdinaryFileToRead) {
  const fs::path path = GetParam();
  // Which of these paths exist depends on the kernel and on what is mounted, so an absent one is
  // skipped and not failed.
  if (!fs::exists(path)) GTEST_SKIP() << path << " is not here";
  const Result result = run(path);
  EXPECT_EQ(result.outcome, RunOutcome::Rejected);
  ASSERT_EQ(result.notifier.messages.size(), 1u);
  EXPECT_EQ(result.notifier.messages[0].text,
            u"シナリオファイル「" + path.u16string() +
                u"」は通常のファイルではありません。\r\n名前付きパイプやデバイスは読み込めません。"
                u"通常のファイルを指定してください。");
  EXPECT_EQ(result.notifier.messages[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(leftCursorOff(result.notifier));
}

INSTANTIATE_TEST_SUITE_P(, PseudoFile,
                         ::testing::Values("/proc/self/status", "/proc/version",
                                           "/proc/self/cmdline", "/sys/devices/system/cpu/online",
                                           "/sys/kernel/mm/transparent_hugepage/enabled"),
                         [](const auto& row) {
                           // GoogleTest takes letters, digits and underscores in a test name, so
                           // the rest of the path is dropped: "/proc/self/status" becomes
                           // "procselfstatus". The names must stay distinct after that.
                           std::string name;
                           for (const char* c = row.param; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// --- A scenario that changes between the check and the read ----------------

struct Swap {
  const char* name;
  // Changes the file at the given path, once, between the run's presence test and its open.
  std::function<void(const fs::path& scenario)> apply;
  std::u16string_view reason;  // empty: the run reads what it finds and succeeds
  bool refused = false;        // a warning, not the failure path
};
void PrintTo(const Swap& row, std::ostream* out) { *out << row.name; }

class SwappedAfterTheCheck : public ::testing::TestWithParam<Swap> {
 protected:
  // The call table is shared by the whole process. Restoring it here, which happens after a failed
  // ASSERT too, keeps the hook out of later tests.
  void TearDown() override { platform::sys::calls = platform::sys::kRealCalls; }
};

// Lets the presence test of the scenario see the file, then changes it.
const Swap* pendingSwap = nullptr;
int statThenSwap(const char* path, struct stat* status) {
  // The real answer is taken first, so the run is told of the file as it was before the swap.
  const int result = platform::sys::kRealCalls.stat(path, status);
  // The ending picks out the scenario; "a_rnm.snr" does not end in "a.snr", so a look at the
  // output leaves the swap pending.
  if (pendingSwap != nullptr && std::string_view(path).ends_with("a.snr")) {
    // Cleared before it is applied, so a second look at the scenario sees the swapped file and
    // does not swap again.
    const Swap* swap = std::exchange(pendingSwap, nullptr);
    swap->apply(path);
  }
  return result;
}

TEST_P(SwappedAfterTheCheck, FailsCleanlyOrReadsTheNewFile) {
  TempFolder folder;
  const fs::path scenario = folder.path() / "a.snr";
  writeBytes(scenario, generatedScenario(3));
  pendingSwap = &GetParam();
  platform::sys::calls.stat = &statThenSwap;
  const Result result = run(scenario);
  // Shows that the swap took place. If the run had not asked through the table, the outcome would
  // say nothing about a change under it.
  EXPECT_EQ(pendingSwap, nullptr);
  if (GetParam().reason.empty()) {
    expectSuccess(result, folder.path() / "a_rnm.snr");
  } else if (GetParam().refused) {
    expectRefusal(result, GetParam().reason);
    EXPECT_FALSE(fs::exists(folder.path() / "a_rnm.snr"));
  } else {
    expectFailure(result, GetParam().reason);
    EXPECT_FALSE(fs::exists(folder.path() / "a_rnm.snr"));
  }
  EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(, SwappedAfterTheCheck,
                         ::testing::Values(Swap{"Removed", [](const fs::path& p) { fs::remove(p); },
                                                u"シナリオファイルを開けません"},
                                           Swap{"ReplacedByFifo",
                                                [](const fs::path& p) {
                                                  // mkfifo fails on a name that is taken, so the old
                                                  // file has to go first.
                                                  fs::remove(p);
                                                  ::mkfifo(p.c_str(), 0644);
                                                },
                                                u"は通常のファイルではありません。", true},
                                           Swap{"ReplacedByFolder",
                                                [](const fs::path& p) {
                                                  fs::remove(p);
                                                  fs::create_directory(p);
                                                },
                                                u"は通常のファイルではありません。", true},
                                           Swap{"ReplacedByAnotherFile",
                                                [](const fs::path& p) {
                                                  fs::remove(p);
                                                  // Another ordinary file is no fault: the run has
                                                  // read nothing yet, so it works on what it opens.
                                                  writeBytes(p, generatedScenario(5));
                                                },
                                                u""}),
                         RowName());

// --- Paths -------------------------------------------------------------------

TEST_F(RealFaults, ScenarioThroughASymbolicLinkIsReadAndTheNewFileStandsBesideTheLink) {
  // The link stands in another folder than its target, which tells the two possible places for the
  // new file apart.
  const fs::path elsewhere = folder.path() / "elsewhere";
  fs::create_directory(elsewhere);
  const fs::path link = elsewhere / "link.snr";
  fs::create_symlink(scenario, link);
  const Result result = run(link);
  expectSuccess(result, elsewhere / "link_rnm.snr");
  EXPECT_FALSE(fs::exists(output));
  EXPECT_TRUE(fs::is_symlink(link));
  // The run starts at number 1, so this name in the new file shows that the scenario's content
  // came through the link.
  EXPECT_NE(readIfPresent(elsewhere / "link_rnm.snr")->find("CE_0001"), std::string::npos);
}

TEST_F(RealFaults, JapanesePathWithBlanks) {
  // The names mix ASCII blanks, a full-width blank and characters of several UTF-8 bytes;
  // expectSuccess also looks for the path in UTF-16 within the message.
  const fs::path japanese = folder.path() / u8"シナリオ フォルダ";
  fs::create_directory(japanese);
  const fs::path path = japanese / u8"第 1 話　テスト.snr";
  writeBytes(path, scenarioBytes);
  expectSuccess(run(path), japanese / u8"第 1 話　テスト_rnm.snr");
  EXPECT_EQ(readIfPresent(path), scenarioBytes);
}

// File names fill the usual limit of 255 bytes; the new file's name is four longer.
struct LongName {
  const char* name;
  std::size_t length;  // of the scenario's file name, ".snr" included
  bool succeeds;
};
void PrintTo(const LongName& row, std::ostream* out) { *out << row.name; }

class LongFileName : public RealFaults, public ::testing::WithParamInterface<LongName> {};

TEST_P(LongFileName, RunsWhileTheNewNameFits) {
  // The ".snr" takes 4 of the length and the filler the rest, so the file name has exactly the
  // row's number of bytes.
  const fs::path path = folder.path() / (std::string(GetParam().length - 4, 'n') + ".snr");
  writeBytes(path, scenarioBytes);
  const fs::path newFile = folder.path() / (std::string(GetParam().length - 4, 'n') + "_rnm.snr");
  const Result result = run(path);
  if (GetParam().succeeds) {
    expectSuccess(result, newFile);
  } else {
    // The name that does not fit is the new file's, and the words say so.
    expectFailure(result, u"「" + newFile.u16string() + u"」（ファイル名が長すぎます）");
    EXPECT_TRUE(result.notifier.messages[0].text.starts_with(std::u16string(kFailurePrefix) +
                                                             u"新しいファイル"));
  }
  // Compared here because the tear-down looks at a.snr, which this test does not run on.
  EXPECT_EQ(readIfPresent(path), scenarioBytes);
  EXPECT_TRUE(leftoverTemporaries(folder.path()).empty());
}

// A scenario name of 251 bytes has 247 before ".snr", and with "_rnm.snr" the new one has 247 + 8
// = 255, which fits. At 252 the scenario can still be made, but the new name needs 256.
INSTANTIATE_TEST_SUITE_P(, LongFileName,
                         ::testing::Values(LongName{"Short", 40, true},
                                           LongName{"NewNameJustFits", 251, true},
                                           LongName{"NewNameTooLong", 252, false}),
                         RowName());

// A tree deeper than PATH_MAX, made and removed relative to open folders.
class DeepTree : public ::testing::Test {
 protected:
  // 24 levels of 200 bytes and a separator each add 24 * 201 = 4824 bytes to the path, while each
  // single name stays below the limit of 255.
  static constexpr int kLevels = 24;
  const std::string level = std::string(200, 'd');

  void SetUp() override {
    // Each step names one level relative to an open folder, so no call here is given the long
    // path; deep just collects it as text.
    int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < kLevels; ++i) {
      ASSERT_EQ(::mkdirat(fd, level.c_str(), 0755), 0);
      const int next = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
      ::close(fd);
      // The folder just made becomes the parent of the next one, and the one above it is already
      // closed, so few descriptors are open at a time.
      fd = next;
      deep /= level;
    }
    const int file = ::openat(fd, "a.snr", O_WRONLY | O_CREAT, 0644);
    const std::string bytes = generatedScenario(2);
    ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(file);
    ::close(fd);
  }
  void TearDown() override { removeBelow(folder.path().c_str(), kLevels); }

  void removeBelow(const char* top, int levels) {
    const int fd = ::open(top, O_RDONLY | O_DIRECTORY);
    // fds[0] is the top and fds[i] the folder i levels down. All stay open on the way down,
    // because the way back needs each parent.
    std::vector<int> fds{fd};
    for (int i = 0; i < levels; ++i) fds.push_back(::openat(fds.back(), level.c_str(), O_RDONLY));
    // Both names are tried and the results ignored: the output is not there when the run failed as
    // expected.
    for (const char* name : {"a.snr", "a_rnm.snr"}) ::unlinkat(fds.back(), name, 0);
    // From the deepest level up, since a folder must be empty to be removed: at i = 24 the folder
    // is closed and then removed through fds[23], and at i = 1 through the top.
    for (int i = levels; i > 0; --i) {
      ::close(fds[static_cast<std::size_t>(i)]);
      ::unlinkat(fds[static_cast<std::size_t>(i - 1)], level.c_str(), AT_REMOVEDIR);
    }
    ::close(fd);
  }

  TempFolder folder;
  fs::path deep = folder.path();
};

TEST_F(DeepTree, PathBeyondTheSystemLimitEndsInTheFailurePath) {
  // Checks the premise without "/a.snr": if the tree were made shallower, the path would be a
  // legal one and the test would show nothing.
  ASSERT_GT(deep.native().size(), 4096u);
  // The presence test itself cannot be made: a failure, not "does not exist".
  expectFailure(run(deep / "a.snr"), u"パスが長すぎます");
}

}  // namespace
}  // namespace rumitaku::robust
