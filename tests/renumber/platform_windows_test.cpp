// The Windows side of the file-system seam, on real files (under wine in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "renumber/file_problem.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"
#include "renumber/platform/windows_calls.h"
#include "renumber/platform/windows_path.h"
#include "renumber/run.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/windows_files.h"

namespace rumitaku::platform {
namespace {

using rumitaku::windows_test::addAttributes;
using rumitaku::windows_test::HeldOpen;
using rumitaku::windows_test::JapaneseFolderTest;
using rumitaku::windows_test::readBytes;
using rumitaku::windows_test::writeBytes;
namespace fs = std::filesystem;

// What a call that fails must report: the finding, or the call and its cause.
struct Expected {
  Finding finding;
  Action action;
  Subject subject;
  fs::path path;
  Cause cause = Cause::Other;  // for a call that failed
};

::testing::AssertionResult failsAs(const std::function<void()>& action, const Expected& expected) {
  try {
    action();
  } catch (const FileError& error) {
    const FileProblem& got = error.problem();
    if (got.finding == expected.finding && got.action == expected.action &&
        got.subject == expected.subject && got.path == expected.path &&
        (got.finding != Finding::None || got.cause == expected.cause)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "reported " << ::testing::PrintToString(describe(got));
  }
  return ::testing::AssertionFailure() << "no FileError";
}

bool hasLeftovers(const std::vector<std::wstring>& names) {
  const std::wstring marker(kTempSuffix.begin(), kTempSuffix.end());
  return std::any_of(names.begin(), names.end(), [&](const std::wstring& name) {
    return name.find(marker) != std::wstring::npos;
  });
}

// --- the file-presence test ------------------------------------------------

struct PresenceCase {
  const char* name;
  // Makes what stands at the tested path and returns that path.
  std::function<fs::path(const fs::path& folder)> make;
  bool ordinary;
  bool special = false;  // there, but a device: "not an ordinary file", not "missing"
};

fs::path fileWith(const fs::path& folder, DWORD attributes) {
  const fs::path path = folder / L"台本.snr";
  writeBytes(path, "x");
  if (attributes != 0) addAttributes(path, attributes);
  return path;
}

const PresenceCase kPresenceCases[] = {
    {"PlainFile", [](const fs::path& f) { return fileWith(f, 0); }, true},
    {"ReadOnlyFile", [](const fs::path& f) { return fileWith(f, FILE_ATTRIBUTE_READONLY); }, true},
    {"HiddenFile", [](const fs::path& f) { return fileWith(f, FILE_ATTRIBUTE_HIDDEN); }, false},
    {"SystemFile", [](const fs::path& f) { return fileWith(f, FILE_ATTRIBUTE_SYSTEM); }, false},
    {"Folder",
     [](const fs::path& f) {
       fs::create_directory(f / L"台本.snr");
       return f / L"台本.snr";
     },
     false},
    {"Missing", [](const fs::path& f) { return f / L"無い.snr"; }, false},
    {"MissingFolder", [](const fs::path& f) { return f / L"無いフォルダ" / L"台本.snr"; }, false},
    {"BeneathAFile", [](const fs::path& f) { return fileWith(f, 0) / L"台本.snr"; }, false},
    {"DeviceName", [](const fs::path&) { return fs::path(L"NUL"); }, false, true},
};

void PrintTo(const PresenceCase& row, std::ostream* out) { *out << row.name; }

class IsOrdinaryFileTest : public JapaneseFolderTest,
                           public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(IsOrdinaryFileTest, AnswersForWhatStandsAtThePath) {
  const fs::path path = GetParam().make(folder());
  EXPECT_EQ(isOrdinaryFile(path), GetParam().ordinary);
  EXPECT_EQ(isSpecialFile(path), GetParam().special);
}

INSTANTIATE_TEST_SUITE_P(Rows, IsOrdinaryFileTest, ::testing::ValuesIn(kPresenceCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A name the system cannot take is not "nothing there": only file not found
// and path not found are. The look fails, naming the file and why.
class BadNameLook : public JapaneseFolderTest,
                    public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(BadNameLook, IsAFailureNotAbsence) {
  const fs::path path = folder() / GetParam();
  EXPECT_TRUE(failsAs([&] { isOrdinaryFile(path); },
                      {Finding::None, Action::Check, Subject::Scenario, path, Cause::BadName}));
  EXPECT_TRUE(failsAs([&] { isSpecialFile(path); },
                      {Finding::None, Action::Check, Subject::Scenario, path, Cause::BadName}));
}

INSTANTIATE_TEST_SUITE_P(Rows, BadNameLook,
                         ::testing::Values(L"a?b.snr", L"a*b.snr", L"a<b.snr", L"a|b.snr"));

// --- reading -----------------------------------------------------------------

using ReadWholeFileTest = JapaneseFolderTest;

TEST_F(ReadWholeFileTest, ReturnsEveryByteUntranslated) {
  // Line ends of every kind, NUL, the old end-of-file mark and code page 932 bytes.
  const std::string bytes(
      "a\r\nb\nc\rd\0e\x1a"
      "f\x82\xa0\x93\xfa\xff",
      16);
  const fs::path path = folder() / L"夜の表通り.snr";
  writeBytes(path, bytes);
  EXPECT_EQ(readWholeFile(path).bytes.view(), bytes);
}

// A program that has the file open for writing (a save going on), or holds it
// without sharing it (an editor that locks its files): the read waits about two
// seconds for it and then refuses, naming it. Nothing is read from a part.
struct HolderCase {
  const char* name;
  DWORD access;
  DWORD share;
};

class HeldByAnotherProgram : public JapaneseFolderTest,
                             public ::testing::WithParamInterface<HolderCase> {};

TEST_P(HeldByAnotherProgram, IsWaitedForThenRefused) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "abc");
  const HeldOpen holder(path, GetParam().access, GetParam().share);
  ASSERT_TRUE(holder.isOpen());
  EXPECT_TRUE(isOrdinaryFile(path));
  const auto start = std::chrono::steady_clock::now();
  try {
    readWholeFile(path);
    ADD_FAILURE() << "read a file held by another program";
  } catch (const FileError& error) {
    EXPECT_EQ(error.problem().finding, Finding::ScenarioBeingWritten);
    EXPECT_EQ(error.problem().path, path);
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

INSTANTIATE_TEST_SUITE_P(, HeldByAnotherProgram,
                         ::testing::Values(HolderCase{"Writer", GENERIC_READ | GENERIC_WRITE,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE},
                                           HolderCase{"ExclusiveReader", GENERIC_READ, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// A program that locks a part of the file (and shares it for reading): the
// read waits for it as for a writer, mapped or not.
TEST_F(ReadWholeFileTest, APartLockedByAnotherProgramIsWaitedForThenRefused) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "abcdef");
  HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  OVERLAPPED part{};
  part.Offset = 2;
  ASSERT_TRUE(::LockFileEx(holder, LOCKFILE_EXCLUSIVE_LOCK, 0, 2, 0, &part));
  try {
    readWholeFile(path);
    ADD_FAILURE() << "read a file locked by another program";
  } catch (const FileError& error) {
    EXPECT_EQ(error.problem().finding, Finding::ScenarioBeingWritten);
    EXPECT_EQ(error.problem().path, path);
  }
  ::CloseHandle(holder);
}

// A part that another program locks after the look for locks and before
// the read (the read's call says ERROR_LOCK_VIOLATION) is no part of the
// bytes: the read is tried again, in one part or in several side by side.
std::atomic<int> readCalls{0};
std::atomic<int> lockedRead{0};  // the read call that meets the lock; 0: none
BOOL WINAPI readMeetingALock(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED at) {
  if (++readCalls == lockedRead) {
    ::SetLastError(ERROR_LOCK_VIOLATION);
    return FALSE;
  }
  return sys::kRealCalls.readFile(file, buffer, size, got, at);
}

TEST_F(ReadWholeFileTest, APartLockedDuringTheReadIsReadAgain) {
  for (const std::size_t size : {std::size_t{5}, std::size_t{3} << 20}) {
    SCOPED_TRACE(size);
    const fs::path path = folder() / L"台本.snr";
    std::string bytes(size, 'a');
    for (std::size_t at = 0; at < size; at += 4093) bytes[at] = static_cast<char>('0' + at % 10);
    writeBytes(path, bytes);
    readCalls = 0;
    lockedRead = 1;
    sys::Calls calls = sys::kRealCalls;
    calls.readFile = &readMeetingALock;
    sys::calls = calls;
    const std::string read(readWholeFile(path).bytes.view());
    sys::calls = sys::kRealCalls;
    EXPECT_TRUE(read == bytes);
    EXPECT_GT(readCalls, 1);
  }
}

// While the hold lives, no program opens the file for writing (and so none
// changes it under the run); then one may.
TEST_F(ReadWholeFileTest, TheHeldFileLetsNoWriterInWhileTheHoldLives) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "abc\r\n");
  {
    const ScenarioRead read = readWholeFile(path);
    EXPECT_EQ(read.bytes.view(), "abc\r\n");
    const HeldOpen writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(read.hold->stillAsRead());
  }
  const HeldOpen writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_TRUE(writer.isOpen());
}

// The change time, which no program sets back as it can the write time, is
// part of the file's state: a change of the file's attributes alone shows.
TEST_F(ReadWholeFileTest, AChangeThatKeepsTheWriteTimeShowsInTheChangeTime) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "abc\r\n");
  const ScenarioRead read = readWholeFile(path);
  EXPECT_TRUE(read.hold->stillAsRead());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(read.hold->stillAsRead());
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ReadWholeFileTest, AnEmptyFileIsReadAsNothing) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "");
  const ScenarioRead read = readWholeFile(path);
  EXPECT_TRUE(read.bytes.view().empty());
  EXPECT_TRUE(read.hold->stillAsRead());
}

// A save that ends within the wait: the whole new file is read.
TEST_F(ReadWholeFileTest, AWriterThatFinishesWithinTheWaitGivesTheWholeNewFile) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "old");
  HANDLE writer = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                TRUNCATE_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  std::thread save([writer] {
    for (const char* part : {"new ", "content"}) {
      ::Sleep(150);
      DWORD written = 0;
      ::WriteFile(writer, part, static_cast<DWORD>(std::strlen(part)), &written, nullptr);
    }
    ::CloseHandle(writer);
  });
  const std::string read(readWholeFile(path).bytes.view());
  save.join();
  EXPECT_EQ(read, "new content");
}

TEST_F(ReadWholeFileTest, MissingFileFailsNamingIt) {
  const fs::path path = folder() / L"無い.snr";
  EXPECT_TRUE(failsAs([&] { readWholeFile(path); },
                      {Finding::None, Action::Open, Subject::Scenario, path, Cause::Absent}));
}

TEST_F(ReadWholeFileTest, HiddenFileIsNoLongerAnOrdinaryFile) {
  const fs::path path = folder() / L"台本.snr";
  writeBytes(path, "abc");
  addAttributes(path, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(failsAs([&] { readWholeFile(path); },
                      {Finding::ScenarioNotOrdinary, Action::Read, Subject::Scenario, path}));
}

// --- replacing ----------------------------------------------------------------

using ReplaceFileTest = JapaneseFolderTest;

TEST_F(ReplaceFileTest, CreatesTheOutputWithExactlyTheBytes) {
  const fs::path target = folder() / L"夜の表通り_rnm.snr";
  const std::string bytes("\x82\xa0\r\n\n\x1a\0z", 8);
  replaceFileAtomically(target, bytes);
  EXPECT_EQ(readBytes(target), bytes);
  EXPECT_EQ(entries(), std::vector<std::wstring>{L"夜の表通り_rnm.snr"});
}

// Small pieces past the staging buffer's size, an empty one and large ones
// written from where they lie: one after staged bytes that leave it room in
// the buffer, one after more; all in their order.
TEST_F(ReplaceFileTest, WritesPiecesInTheirOrder) {
  const fs::path target = folder() / L"夜の表通り_rnm.snr";
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    texts.push_back(std::to_string(i) + std::string(400, static_cast<char>('a' + i % 26)));
  }
  texts.insert(texts.begin() + 1000, std::string(700'000, 'L'));
  texts.insert(texts.begin() + 250, std::string(600'000, 'M'));
  texts.insert(texts.begin() + 10, std::string());
  const std::vector<std::string_view> pieces(texts.begin(), texts.end());
  std::string whole;
  for (const std::string& text : texts) whole += text;
  replaceFileAtomically(target, pieces);
  EXPECT_TRUE(readBytes(target) == whole);
  EXPECT_EQ(entries(), std::vector<std::wstring>{L"夜の表通り_rnm.snr"});
}

TEST_F(ReplaceFileTest, ReplacesALongerExistingOutputWhole) {
  const fs::path target = folder() / L"夜の表通り_rnm.snr";
  writeBytes(target, "an older and longer content");
  replaceFileAtomically(target, "new");
  EXPECT_EQ(readBytes(target), "new");
  EXPECT_EQ(entries(), std::vector<std::wstring>{L"夜の表通り_rnm.snr"});
}

TEST_F(ReplaceFileTest, EmptyBytesGiveAnEmptyFile) {
  const fs::path target = folder() / L"空_rnm.snr";
  writeBytes(target, "old");
  replaceFileAtomically(target, "");
  EXPECT_EQ(readBytes(target), "");
}

TEST_F(ReplaceFileTest, RefusesAReadOnlyOutputAndLeavesIt) {
  const fs::path target = folder() / L"台本_rnm.snr";
  writeBytes(target, "old");
  addAttributes(target, FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(failsAs([&] { replaceFileAtomically(target, "new"); },
                      {Finding::OutputReadOnly, Action::Create, Subject::NewFile, target}));
  EXPECT_EQ(readBytes(target), "old");
  EXPECT_FALSE(hasLeftovers(entries()));
}

TEST_F(ReplaceFileTest, ReportsAnOutputHeldOpenByAnotherProgram) {
  const fs::path target = folder() / L"台本_rnm.snr";
  writeBytes(target, "old");
  {
    const HeldOpen viewer(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(viewer.isOpen());
    EXPECT_TRUE(failsAs([&] { replaceFileAtomically(target, "new"); },
                        {Finding::OutputInUse, Action::Create, Subject::NewFile, target}));
    EXPECT_FALSE(hasLeftovers(entries()));
  }
  EXPECT_EQ(readBytes(target), "old");
  replaceFileAtomically(target, "new");  // once the other program has let go
  EXPECT_EQ(readBytes(target), "new");
}

TEST_F(ReplaceFileTest, FolderAtTheOutputNameFailsAndStays) {
  const fs::path target = folder() / L"台本_rnm.snr";
  fs::create_directory(target);
  EXPECT_TRUE(failsAs([&] { replaceFileAtomically(target, "new"); },
                      {Finding::FolderInOutputsPlace, Action::Create, Subject::NewFile, target}));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_FALSE(hasLeftovers(entries()));
}

TEST_F(ReplaceFileTest, MissingFolderFailsNamingTheOutput) {
  const fs::path target = folder() / L"無いフォルダ" / L"台本_rnm.snr";
  EXPECT_TRUE(failsAs([&] { replaceFileAtomically(target, "new"); },
                      {Finding::None, Action::Create, Subject::NewFile, target, Cause::Absent}));
}

// --- paths past the classic limit of 260 characters ---------------------------

// 300 characters of folders, for paths past the limit.
const std::wstring kDeep = [] {
  std::wstring folders;
  while (folders.size() < 300) folders += L"\\folder_0123456789";
  return folders;
}();

struct LongFormRow {
  const char* name;
  std::wstring path;
  std::wstring form;
};

const LongFormRow kLongFormRows[] = {
    {"ShortDrivePathAsGiven", LR"(C:\scn\a.snr)", LR"(C:\scn\a.snr)"},
    {"ShortPathKeepsItsDots", LR"(C:\scn\..\a.snr.)", LR"(C:\scn\..\a.snr.)"},
    {"LongDrivePath", L"C:" + kDeep + L"\\a.snr", LR"(\\?\C:)" + kDeep + L"\\a.snr"},
    {"LongSharePath", LR"(\\server\share)" + kDeep + L"\\a.snr",
     LR"(\\?\UNC\server\share)" + kDeep + L"\\a.snr"},
    {"LongPathWithSlashesAndDotsMadeFull", L"C:" + kDeep + L"/x/../a.snr",
     LR"(\\?\C:)" + kDeep + L"\\a.snr"},
    {"AlreadyPrefixed", LR"(\\?\C:)" + kDeep + L"\\a.snr", LR"(\\?\C:)" + kDeep + L"\\a.snr"},
};

class LongFormTest : public ::testing::TestWithParam<LongFormRow> {};

TEST_P(LongFormTest, GoesToTheFileCallsInTheFormThatLiftsTheLimit) {
  EXPECT_EQ(forFileCalls(GetParam().path), GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(Rows, LongFormTest, ::testing::ValuesIn(kLongFormRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The test's own calls take the \\?\ form, so that they work on any Windows.
std::wstring prefixed(const fs::path& path) { return LR"(\\?\)" + path.wstring(); }

class LongPathTest : public JapaneseFolderTest {
 protected:
  // Deep enough that even the part below folder() passes the limit.
  void SetUp() override {
    JapaneseFolderTest::SetUp();
    deep = folder();
    while (deep.native().size() <= folder().native().size() + 280) {
      deep /= L"とても長いフォルダの名前_0123456789";
      ASSERT_TRUE(::CreateDirectoryW(prefixed(deep).c_str(), nullptr)) << ::GetLastError();
    }
  }
  // The names of the files and folders in folder, by the \\?\ form.
  static std::vector<std::wstring> namesIn(const fs::path& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(prefixed(folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
  }

  fs::path deep;
};

TEST_F(LongPathTest, WholeRunOnAPathOfMoreThan300Characters) {
  const fs::path scenario = deep / L"夜の表通り.snr";
  ASSERT_GT(scenario.native().size(), 300u);
  writeBytes(prefixed(scenario),
             "ConditionalEvent {\r\n\tE1 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n"
             "\t\t}\r\n\t}\r\n}\r\n");
  EXPECT_TRUE(isOrdinaryFile(scenario));
  test::RecordingNotifier notifier;
  EXPECT_EQ(runRenumber({.startNumberText = u"7", .scenarioPath = scenario}, notifier),
            RunOutcome::Succeeded);
  ASSERT_EQ(notifier.messages.size(), 1u);
  const fs::path output = deep / L"夜の表通り_rnm.snr";
  EXPECT_NE(notifier.messages[0].text.find(output.u16string()), std::u16string::npos);
  EXPECT_EQ(readBytes(prefixed(output)),
            "ConditionalEvent {\r\n\tCE_0007 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n"
            "\t\t}\r\n\t}\r\n}\r\n");
  replaceFileAtomically(output, "again");  // over an earlier output at that length
  EXPECT_EQ(readBytes(prefixed(output)), "again");
  EXPECT_EQ(namesIn(deep).size(), 2u);
}

TEST_F(LongPathTest, ARelativeLongPathIsMadeFullFirst) {
  const fs::path scenario = deep / L"台本.snr";
  writeBytes(prefixed(scenario), "abc\r\n");
  const fs::path before = fs::current_path();
  fs::current_path(folder());
  const fs::path relative = fs::relative(scenario, folder());
  const std::string read(readWholeFile(relative).bytes.view());
  fs::current_path(before);
  EXPECT_GT(relative.native().size(), 260u);
  EXPECT_EQ(read, "abc\r\n");
}

// --- a whole run: the names Windows opens, the file at the output's name ---------

class WholeRunTest : public JapaneseFolderTest {
 protected:
  static constexpr std::string_view kScenario =
      "ConditionalEvent {\r\n\tE1 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n"
      "\t\t}\r\n\t}\r\n}\r\n";
  RunOutcome run(const fs::path& scenario) {
    return runRenumber({.startNumberText = u"1", .scenarioPath = scenario}, notifier);
  }
  test::RecordingNotifier notifier;
};

struct NameRow {
  const char* name;
  std::wstring given;   // the scenario's name as the user gives it
  std::wstring stored;  // the name the file has in the folder
  std::wstring output;  // the output's name; empty when the run must fail
};

class NamesTest : public WholeRunTest, public ::testing::WithParamInterface<NameRow> {};

// Every output name that fits the limit of 255 characters is written, the
// temporary name beside it being kept short; one past the limit fails naming
// that cause. Trailing dots and blanks go as Windows drops them when it opens.
TEST_P(NamesTest, GiveTheOutputNameOfTheFileWindowsOpens) {
  const NameRow& row = GetParam();
  writeBytes(prefixed(folder() / row.stored), kScenario);
  const RunOutcome outcome = run(folder() / row.given);
  ASSERT_EQ(notifier.messages.size(), 1u);
  if (row.output.empty()) {
    EXPECT_EQ(outcome, RunOutcome::Failed);
    EXPECT_NE(notifier.messages[0].text.find(u"（ファイル名が長すぎます）"), std::u16string::npos);
    EXPECT_EQ(entries().size(), 1u);
    return;
  }
  EXPECT_EQ(outcome, RunOutcome::Succeeded);
  EXPECT_NE(notifier.messages[0].text.find((folder() / row.output).u16string()),
            std::u16string::npos);
  EXPECT_NE(readBytes(prefixed(folder() / row.output)), "<missing>");
  EXPECT_FALSE(hasLeftovers(entries()));
  EXPECT_EQ(entries().size(), 2u);
}

std::wstring longName(std::size_t length, const wchar_t* ending) {
  return std::wstring(length - std::wcslen(ending), L'n') + ending;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NamesTest,
    ::testing::Values(
        NameRow{"TrailingDot", L"台本.snr.", L"台本.snr", L"台本_rnm.snr"},
        NameRow{"TrailingBlank", L"台本.snr ", L"台本.snr", L"台本_rnm.snr"},
        NameRow{"TrailingDotsAndBlanks", L"台本.snr. . ", L"台本.snr", L"台本_rnm.snr"},
        NameRow{"Long", longName(228, L".snr"), longName(228, L".snr"), longName(232, L"_rnm.snr")},
        NameRow{"OutputJustFits", longName(251, L".snr"), longName(251, L".snr"),
                longName(255, L"_rnm.snr")},
        NameRow{"OutputTooLong", longName(252, L".snr"), longName(252, L".snr"), L""}),
    [](const auto& row) { return std::string(row.param.name); });

// The output's name and the scenario are one file: the new file would take the
// scenario's place, so nothing is written and the run says why.
TEST_F(WholeRunTest, ScenarioHardLinkedToItsOutputNameIsRefused) {
  const fs::path scenario = folder() / L"台本.snr";
  const fs::path output = folder() / L"台本_rnm.snr";
  writeBytes(scenario, kScenario);
  ASSERT_TRUE(::CreateHardLinkW(output.c_str(), scenario.c_str(), nullptr)) << ::GetLastError();
  EXPECT_EQ(run(scenario), RunOutcome::Rejected);
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(notifier.messages[0].text.starts_with(u"新しいファイルを書くとシナリオファイルが"));
  EXPECT_EQ(readBytes(scenario), kScenario);
  EXPECT_EQ(readBytes(output), kScenario);
  EXPECT_EQ(entries().size(), 2u);
}

void setLastWrite(const fs::path& path, std::chrono::seconds age) {
  const HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks = ((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime) -
                              static_cast<std::uint64_t>(age.count()) * 10'000'000;
  const FILETIME when{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &when));
  ::CloseHandle(file);
}

// What killed runs left: the output's own temporaries that no run holds open
// go with the next run for it, however young; one a run holds open (its share
// mode keeps others out) stays, and those of others stay.
TEST_F(WholeRunTest, RemovesTheOutputsOwnTemporariesThatNoRunHolds) {
  const fs::path scenario = folder() / L"台本.snr";
  writeBytes(scenario, kScenario);
  struct Leftover {
    const wchar_t* name;
    std::chrono::seconds age;
    bool held;
    bool removed;
  };
  const Leftover leftovers[] = {
      {L"台本_rnm.snr.0123456789ab.rumitaku-tmp", std::chrono::minutes(11), false, true},
      {L"台本_rnm.snr.00000000000a.rumitaku-tmp", std::chrono::minutes(0), false, true},
      {L"台本_rnm.snr.00000000000b.rumitaku-tmp", std::chrono::minutes(60), true, false},
      {L"別_rnm.snr.0123456789ab.rumitaku-tmp", std::chrono::minutes(60), false, false},
      {L"台本_rnm.snr.my-notes.rumitaku-tmp", std::chrono::minutes(60), false, false},
  };
  for (const Leftover& leftover : leftovers) {
    writeBytes(folder() / leftover.name, "left");
    setLastWrite(folder() / leftover.name, leftover.age);
  }
  {
    const HeldOpen writing(folder() / leftovers[2].name, GENERIC_WRITE | DELETE, 0);
    ASSERT_TRUE(writing.isOpen());
    EXPECT_EQ(run(scenario), RunOutcome::Succeeded);
  }
  for (std::size_t i = 0; i < std::size(leftovers); ++i) {
    EXPECT_EQ(readBytes(folder() / leftovers[i].name) == "<missing>", leftovers[i].removed)
        << "leftover " << i;
  }
}

// An earlier output whose name differs in case only is the same file here: its
// content is replaced, its name stays, and the run names it as it stands.
TEST_F(WholeRunTest, AnEarlierOutputInOtherCaseKeepsItsNameAndIsNamedSo) {
  const fs::path scenario = folder() / L"A.snr";
  writeBytes(scenario, kScenario);
  writeBytes(folder() / L"A_RNM.SNR", "an earlier output");
  EXPECT_EQ(run(scenario), RunOutcome::Succeeded);
  ASSERT_EQ(notifier.messages.size(), 1u);
  const std::u16string standing = (folder() / L"A_RNM.SNR").u16string();
  EXPECT_NE(notifier.messages[0].text.find(u"新しいファイルは " + standing + u" です。"),
            std::u16string::npos)
      << ::testing::PrintToString(notifier.messages[0].text);
  ASSERT_TRUE(notifier.report);
  EXPECT_EQ(notifier.report->newFile, folder() / L"A_RNM.SNR");
  EXPECT_NE(readBytes(folder() / L"A_RNM.SNR"), "an earlier output");
  std::vector<std::wstring> names = entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"A.snr", L"A_RNM.SNR"}));
}

// --- names the system keeps for its devices ---------------------------------

struct DeviceCase {
  const char* name;
  const wchar_t* file;
  bool inFolder;  // beside the run's other files, or as given
};
void PrintTo(const DeviceCase& row, std::ostream* out) { *out << row.name; }

class DeviceNameRun : public JapaneseFolderTest,
                      public ::testing::WithParamInterface<DeviceCase> {};

// With or without an extension, in a folder or not, in any case: one answer,
// that it is no ordinary file, and no file made beside it.
TEST_P(DeviceNameRun, IsNotAnOrdinaryFile) {
  const fs::path path =
      GetParam().inFolder ? folder() / GetParam().file : fs::path(GetParam().file);
  rumitaku::test::RecordingNotifier notifier;
  EXPECT_EQ(runRenumber({.startNumberText = u"1", .scenarioPath = path}, notifier),
            RunOutcome::Rejected);
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0].text, u"シナリオファイル「" + path.u16string() +
                                           u"」は通常のファイルではありません。\r\n名前付きパイプ"
                                           u"やデバイスは読み込めません。通常のファイルを指定して"
                                           u"ください。");
  EXPECT_TRUE(fs::is_empty(folder()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceNameRun,
    ::testing::Values(DeviceCase{"ConWithExtension", L"CON.snr", true},
                      DeviceCase{"ConsoleInput", L"CONIN$.snr", true},
                      DeviceCase{"ConsoleOutput", L"conout$.snr", true},
                      DeviceCase{"Null", L"NUL", false},
                      DeviceCase{"NullInFolder", L"nul.snr", true},
                      DeviceCase{"Com1", L"COM1", false}, DeviceCase{"Com9Snr", L"COM9.snr", true},
                      DeviceCase{"Aux", L"AUX", false}, DeviceCase{"AuxSnr", L"Aux.snr", true},
                      DeviceCase{"Lpt1", L"LPT1", false}, DeviceCase{"Lpt1Snr", L"LPT1.snr", true},
                      DeviceCase{"Prn", L"PRN.snr", true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace rumitaku::platform
