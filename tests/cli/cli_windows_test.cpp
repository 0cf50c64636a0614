// rumitaku-cli.exe as a user runs it on Windows: a separate process whose
// arguments travel as UTF-16 and whose output is redirected to files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/utf8.h"
#include "renumber/scenario_file.h"
#include "tests/reference/scenario_codec.h"
#include "tests/reference/text_search.h"
#include "tests/support/windows_files.h"

namespace rumitaku::cli {
namespace {

using rumitaku::windows_test::addAttributes;
using rumitaku::windows_test::HeldOpen;
using rumitaku::windows_test::JapaneseFolderTest;
using rumitaku::windows_test::readBytes;
using rumitaku::windows_test::writeBytes;
namespace fs = std::filesystem;

// Lines joined by the line mark, as a ScenarioText; the names stand for
// themselves or for the identifiers they get.
ScenarioText scenario(std::u16string_view first, std::u16string_view second) {
  std::u16string text =
      u"Scenario {|\tTitle\t: 夜の表通り|}|ConditionalEvent {|"
      u"\t{1} {|\t\tCondition {|\t\t}|\t\tLogic {|\t\t\tNext\t: {2}|\t\t}|\t}|"
      u"\t{2} {|\t\tCondition {|\t\t\tAfter\t: {1}|\t\t}|\t\tLogic {|"
      u"\t\t\tMessage\t: 「また会えましたね。」|\t\t}|\t}|}";
  replaceAll(text, u"|", std::u16string(1, kLineMark));
  replaceAll(text, u"{1}", first);
  replaceAll(text, u"{2}", second);
  return text;
}

// Both byte strings come from one template, so the expected output differs from the input in the
// two names alone, at their definitions and at their references.
const std::string kScenarioBytes = encodeScenario(scenario(u"EV_開幕", u"EV_再会"));
const std::string kRenumberedBytes = encodeScenario(scenario(u"CE_0000", u"CE_0001"));

// One argument quoted the way the C runtime splits a command line.
std::wstring quoted(const std::wstring& argument) {
  std::wstring result = L"\"";
  // Backslashes are counted rather than copied at once, because only the next character tells
  // whether they stand for themselves or must be doubled.
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // A quote needs the backslashes before it doubled and one more to escape itself: one backslash
    // and a quote become three backslashes and a quote. Before any other character the count is
    // written unchanged, so path separators stay single.
    result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    result.push_back(c);
  }
  // The closing quote follows, so trailing backslashes are doubled; otherwise the last one would
  // escape that quote and the next argument would run into this one.
  result.append(backslashes * 2, L'\\');
  return result + L"\"";
}

fs::path cliBesideThisTest() {
  std::wstring self(MAX_PATH, L'\0');
  // The call returns the number of characters written without the terminating null, so the resize
  // cuts the buffer to the path itself.
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return fs::path(self).parent_path() / L"rumitaku-cli.exe";
}

// The TRUE in the security attributes lets the child inherit the handle. CREATE_ALWAYS empties a
// file left by an earlier run, and the caller has to close the handle.
HANDLE inheritableFile(const fs::path& path) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &security, CREATE_ALWAYS, 0,
                       nullptr);
}

// Starts the command with the given stdout and stderr handles (null for a
// closed one); the Windows error, or 0. Under load, wine now and then loses a
// child while it is still being set up (ERROR_INTERNAL_ERROR, before any of
// its code ran), so that one error is retried a few times; every other error
// is final.
DWORD startWithHandles(const std::wstring& commandLine, HANDLE out, HANDLE err,
                       PROCESS_INFORMATION& process) {
  DWORD error = 0;
  for (DWORD attempt = 1; attempt <= 5; ++attempt) {
    std::wstring line = commandLine;  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // With this flag the child takes the three handles below instead of its defaults; a null
    // stdout is passed on as null, which is how a missing stdout is made.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    // The program is the first quoted word of the command line, as no application name is given.
    // Handle inheritance must be on, or the redirected handles would mean nothing in the child.
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    error = started ? 0 : ::GetLastError();
    // Success leaves here too, since its 0 is not the retried error.
    if (error != ERROR_INTERNAL_ERROR) return error;
    // The pause grows with each attempt, from 200 ms to 1000 ms, so five failures take three
    // seconds before the last error is returned.
    std::printf("rumitaku-cli.exe did not start (error %lu), attempt %lu\n", error, attempt);
    ::Sleep(200 * attempt);
  }
  return error;
}

// The exit code keeps its initial value when the process cannot be started, so it cannot pass for
// the 0, 1 or 2 the tests expect.
struct CliRun {
  DWORD exitCode = 0xFFFFFFFF;
  std::string out;
  std::string err;
};

// Scenarios live in a subfolder while the redirected stdout and stderr files lie one level up, so
// runs over the whole subfolder and counts of its entries do not meet them.
class CliWindowsTest : public JapaneseFolderTest {
 protected:
  // A folder and a file name with a blank, so that quoting matters too.
  fs::path scenarioPath() const { return folder() / L"シナリオ置き場" / L"夜の 表通り.snr"; }
  // Spelled out instead of being asked of outputPathFor, so a change in how outputs are named
  // makes the tests fail.
  fs::path outputPath() const { return folder() / L"シナリオ置き場" / L"夜の 表通り_rnm.snr"; }

  void writeScenario() {
    fs::create_directories(scenarioPath().parent_path());
    writeBytes(scenarioPath(), kScenarioBytes);
  }

  CliRun run(const std::vector<std::wstring>& arguments) {
    return runWithStdout(arguments, StdoutTo::File);
  }

  // File is read back after the run, Nothing passes a null handle, and PipeWithoutReader gives a
  // valid handle on which writing fails.
  enum class StdoutTo { File, Nothing, PipeWithoutReader };

  // Builds the command line, starts the process, waits for it and collects what it wrote. Stderr
  // goes to a file whatever is chosen for stdout, so error messages can be checked in all three
  // cases.
  CliRun runWithStdout(const std::vector<std::wstring>& arguments, StdoutTo to) {
    const fs::path outFile = folder() / L"stdout.txt";
    const fs::path errFile = folder() / L"stderr.txt";
    std::wstring commandLine = quoted(cliBesideThisTest().wstring());
    for (const std::wstring& argument : arguments) commandLine += L" " + quoted(argument);

    HANDLE out = nullptr;
    if (to == StdoutTo::File) out = inheritableFile(outFile);
    if (to == StdoutTo::PipeWithoutReader) {
      // CreatePipe makes both ends inheritable here. The read end must be closed before the start,
      // or the child would inherit it and the pipe would still have a reader.
      HANDLE reader = nullptr;
      SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
      EXPECT_TRUE(::CreatePipe(&reader, &out, &security, 0));
      ::CloseHandle(reader);
    }
    const HANDLE err = inheritableFile(errFile);
    PROCESS_INFORMATION process{};
    const DWORD error = startWithHandles(commandLine, out, err, process);
    // The child has its own copies by now. The parent's write handles are closed before the files
    // are read and removed below, since an open handle that does not share deletion would block
    // the removal.
    if (out != nullptr) ::CloseHandle(out);
    ::CloseHandle(err);
    CliRun result;
    EXPECT_EQ(error, 0u) << "cannot start rumitaku-cli.exe, error " << error;
    // Nothing was started, so there is no process to wait for and no process handle to close.
    if (error != 0) return result;
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    ::GetExitCodeProcess(process.hProcess, &result.exitCode);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    // Only a redirected file can be read back; for the other two choices the output counts as
    // empty.
    result.out = to == StdoutTo::File ? readBytes(outFile) : "";
    result.err = readBytes(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return result;
  }
};

std::string utf8(std::u16string_view text) { return toUtf8(text); }

// The three lines that one successful input prints. Runs over several inputs print these blocks
// one after another, so tests join the results in the expected order.
std::string successOut(const fs::path& output, std::u16string_view counts) {
  return utf8(u"条件イベントIDを整列させたファイルを生成しました。\n新しいファイルは " +
              output.u16string() + u" です。\n" + std::u16string(counts) + u"\n");
}

constexpr std::u16string_view kTwoRenumbered =
    u"条件イベント 2 個を CE_0000〜CE_0001 に振り直しました（名前をそのまま残したサブルーチン 0 "
    u"個）。";

TEST_F(CliWindowsTest, RenumbersAScenarioOnAJapanesePath) {
  writeScenario();
  const CliRun result = run({scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(readBytes(outputPath()), kRenumberedBytes);
  // The scenario itself must come through untouched; the result goes only to the new file.
  EXPECT_EQ(readBytes(scenarioPath()), kScenarioBytes);
  EXPECT_EQ(result.out, successOut(outputPath(), kTwoRenumbered));
  EXPECT_EQ(result.err, "");
}

TEST_F(CliWindowsTest, ReplacesAnExistingOutput) {
  writeScenario();
  // The old output is far longer than the new one, so a tail left over from it would show in the
  // comparison.
  writeBytes(outputPath(), std::string(5000, 'x'));
  const CliRun result = run({scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(readBytes(outputPath()), kRenumberedBytes);
}

TEST_F(CliWindowsTest, DryRunListsTheJapaneseNamesAsUtf8) {
  writeScenario();
  // Starting at 12 gives the two events CE_0012 and CE_0013, in the order they are defined.
  const CliRun result = run({L"--dry-run", L"--start", L"12", scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.out,
            utf8(u"EV_開幕\tCE_0012\t2 か所：行 5, 14\nEV_再会\tCE_0013\t2 か所：行 9, 12\n"));
  EXPECT_EQ(readBytes(outputPath()), "<missing>");
}

TEST_F(CliWindowsTest, HiddenScenarioIsReportedMissing) {
  writeScenario();
  // The file exists and could be named, yet the run is expected to end like one for an absent
  // file: status 1, the same message and no output.
  addAttributes(scenarioPath(), FILE_ATTRIBUTE_HIDDEN);
  const CliRun result = run({scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.err,
            utf8(u"シナリオファイルが存在しません\n「" + scenarioPath().u16string() + u"」\n"));
  EXPECT_EQ(readBytes(outputPath()), "<missing>");
}

TEST_F(CliWindowsTest, OutputHeldOpenByAnotherProgramFailsClearlyAndStays) {
  writeScenario();
  writeBytes(outputPath(), "old");
  // This handle shares reading and writing but not deletion, so Windows refuses to put another
  // file in its place. Its read sharing still lets the old content be checked below while it is
  // open.
  const HeldOpen viewer(outputPath(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(viewer.isOpen());
  const CliRun result = run({scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 2u);
  EXPECT_NE(result.err.find(utf8(u"想定外エラー。残念。\n")), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(utf8(u"他のプログラムが開いているため、置き換えられません")),
            std::string::npos)
      << result.err;
  EXPECT_EQ(readBytes(outputPath()), "old");
  // The two entries are the scenario and its old output.
  EXPECT_EQ(rumitaku::windows_test::entriesOf(scenarioPath().parent_path()).size(), 2u)
      << "a temporary file was left behind";
}

// As when several files are dropped on the program: each on its own, in order.
TEST_F(CliWindowsTest, SeveralFilesEachOnItsOwnWithTheMostSeriousStatus) {
  writeScenario();
  const fs::path second = folder() / L"シナリオ置き場" / L"第二話.snr";
  const fs::path secondOutput = folder() / L"シナリオ置き場" / L"第二話_rnm.snr";
  writeBytes(second, kScenarioBytes);
  const fs::path missing = folder() / L"シナリオ置き場" / L"無い.snr";
  // The missing file stands between two good ones, so the second output shows that the run goes on
  // after a failure, while the status still reports it.
  const CliRun result = run({scenarioPath().wstring(), missing.wstring(), second.wstring()});
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.out,
            successOut(outputPath(), kTwoRenumbered) + successOut(secondOutput, kTwoRenumbered));
  // With several inputs the message is led by the path it concerns; the single-file test above
  // expects it without that prefix.
  EXPECT_EQ(result.err, utf8(missing.u16string() + u": シナリオファイルが存在しません\n「" +
                             missing.u16string() + u"」\n"));
  EXPECT_EQ(readBytes(outputPath()), kRenumberedBytes);
  EXPECT_EQ(readBytes(secondOutput), kRenumberedBytes);
}

TEST_F(CliWindowsTest, AFolderGivesItsScenariosInNameOrderWithoutEarlierOutputs) {
  writeScenario();
  const fs::path scenarios = scenarioPath().parent_path();
  // An extension in capitals still counts as a scenario, and its output gets the lower-case one.
  writeBytes(scenarios / L"ABC.SNR", kScenarioBytes);
  // This file has the very name of the scenario's output: it is replaced by the run but not taken
  // as an input, so no name with a doubled suffix appears.
  writeBytes(scenarios / L"夜の 表通り_rnm.snr", "earlier output");
  writeBytes(scenarios / L"メモ.txt", "not a scenario");
  const CliRun result = run({scenarios.wstring()});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.out, successOut(scenarios / L"ABC_rnm.snr", kTwoRenumbered) +
                            successOut(outputPath(), kTwoRenumbered));
  EXPECT_EQ(readBytes(outputPath()), kRenumberedBytes);
  EXPECT_EQ(readBytes(scenarios / L"メモ_rnm.snr"), "<missing>");
  EXPECT_EQ(readBytes(scenarios / L"夜の 表通り_rnm_rnm.snr"), "<missing>");
}

// Case, full-width letters' included, plays no part in the order; _ comes
// before the letters, as on Linux.
TEST_F(CliWindowsTest, AFolderRunsInNameOrderWithoutRegardToCase) {
  const fs::path scenarios = folder() / L"シナリオ置き場";
  fs::create_directories(scenarios);
  // Plain code order would fail here: capital U sorts before d, and full-width Ｙ before ｘ. Folding
  // to capitals would fail too, as B sorts before _ and ab would then precede a_b.
  const std::vector<std::wstring> inOrder = {L"a_b", L"ab", L"dup", L"Upper", L"ｘ話", L"Ｙ話"};
  std::string expected;
  // Written last to first, so that the order of creation cannot pass for the name order.
  for (auto name = inOrder.rbegin(); name != inOrder.rend(); ++name) {
    writeBytes(scenarios / (*name + (*name == L"Upper" ? L".SNR" : L".snr")), kScenarioBytes);
  }
  for (const std::wstring& name : inOrder) {
    expected += successOut(scenarios / (name + L"_rnm.snr"), kTwoRenumbered);
  }
  const CliRun result = run({scenarios.wstring()});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.out, expected);
}

// Windows takes names that differ only in case, full-width letters included, for
// one name: the later scenario of each pair would replace the first one's output.
TEST_F(CliWindowsTest, NamesDifferingOnlyInCaseMakeOneOutputAndTheLaterIsRefused) {
  const fs::path scenarios = folder() / L"シナリオ置き場";
  fs::create_directories(scenarios);
  // The later name has another extension because ABC.snr and abc.snr would already be one file.
  // ABC.snr and abc.txt are two inputs whose outputs, ABC_rnm.snr and abc_rnm.snr, are one name to
  // Windows.
  const std::vector<std::pair<fs::path, fs::path>> pairs = {
      {scenarios / L"ABC.snr", scenarios / L"abc.txt"},
      {scenarios / L"ＸＹ話.snr", scenarios / L"ｘｙ話.txt"}};
  std::vector<std::wstring> arguments;
  std::u16string expectedErr;
  for (const auto& [first, later] : pairs) {
    writeBytes(first, kScenarioBytes);
    writeBytes(later, "never read");
    arguments.push_back(first.wstring());
    arguments.push_back(later.wstring());
    // The message gives the refused output in the later file's own spelling, then the input that
    // claimed the name first.
    expectedErr += later.u16string() + u": 新しいファイル「" + outputPathFor(later).u16string() +
                   u"」は「" + first.u16string() +
                   u"」の新しいファイルと同じになるため、このファイルは処理しません。\n";
  }
  const CliRun result = run(arguments);
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.err, utf8(expectedErr));
  EXPECT_EQ(readBytes(scenarios / L"ABC_rnm.snr"), kRenumberedBytes);
  EXPECT_EQ(readBytes(scenarios / L"ＸＹ話_rnm.snr"), kRenumberedBytes);
}

TEST_F(CliWindowsTest, AStdoutThatIsNotThereIsAnErrorAndTheFileStays) {
  writeScenario();
  const CliRun result = runWithStdout({scenarioPath().wstring()}, StdoutTo::Nothing);
  EXPECT_EQ(result.exitCode, 2u);
  EXPECT_EQ(
      result.err,
      utf8(u"rumitaku-cli: 結果を標準出力に書き出せませんでした（標準出力が閉じています）。\n"));
  // The output is written in full even though the report about it could not be.
  EXPECT_EQ(readBytes(outputPath()), kRenumberedBytes);
}

TEST_F(CliWindowsTest, AReaderThatHasGoneEndsTheProgramQuietly) {
  writeScenario();
  // A dry run has its whole result on stdout, so the broken pipe strikes the listing itself.
  const CliRun result =
      runWithStdout({L"--dry-run", scenarioPath().wstring()}, StdoutTo::PipeWithoutReader);
  EXPECT_EQ(result.exitCode, 2u);
  // Unlike a missing stdout, a reader that has gone brings no message, and the counts a dry run
  // otherwise sends to stderr do not appear either.
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace rumitaku::cli
