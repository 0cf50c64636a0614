// rumitaku-cli.exe as a user runs it on Windows: a separate process whose
// arguments travel as UTF-16 and whose output is redirected to files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/utf8.h"
#include "renumber/scenario_file.h"
#include "renumber/text/text_search.h"
#include "tests/support/windows_files.h"

namespace rumitaku::cli {
namespace {

using rumitaku::windows_testing::addAttributes;
using rumitaku::windows_testing::HeldOpen;
using rumitaku::windows_testing::JapaneseFolderTest;
using rumitaku::windows_testing::readBytes;
using rumitaku::windows_testing::writeBytes;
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

const std::string kScenarioBytes = encodeScenario(scenario(u"EV_開幕", u"EV_再会"));
const std::string kRenumberedBytes = encodeScenario(scenario(u"CE_0000", u"CE_0001"));

// One argument quoted the way the C runtime splits a command line.
std::wstring quoted(const std::wstring& argument) {
  std::wstring result = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    result.push_back(c);
  }
  result.append(backslashes * 2, L'\\');
  return result + L"\"";
}

fs::path cliBesideThisTest() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return fs::path(self).parent_path() / L"rumitaku-cli.exe";
}

HANDLE inheritableFile(const fs::path& path) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &security, CREATE_ALWAYS, 0,
                       nullptr);
}

// Starts the command with its output and errors going to the two files; the
// Windows error, or 0. Under load, wine now and then loses a child while it is
// still being set up (ERROR_INTERNAL_ERROR, before any of its code ran), so
// that one error is retried a few times; every other error is final.
DWORD startWithRedirection(const std::wstring& commandLine, const fs::path& outFile,
                           const fs::path& errFile, PROCESS_INFORMATION& process) {
  DWORD error = 0;
  for (DWORD attempt = 1; attempt <= 5; ++attempt) {
    std::wstring line = commandLine;  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritableFile(outFile);
    startup.hStdError = inheritableFile(errFile);
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    error = started ? 0 : ::GetLastError();
    ::CloseHandle(startup.hStdOutput);
    ::CloseHandle(startup.hStdError);
    if (error != ERROR_INTERNAL_ERROR) return error;
    std::printf("rumitaku-cli.exe did not start (error %lu), attempt %lu\n", error, attempt);
    ::Sleep(200 * attempt);
  }
  return error;
}

struct CliRun {
  DWORD exitCode = 0xFFFFFFFF;
  std::string out;
  std::string err;
};

class CliWindowsTest : public JapaneseFolderTest {
 protected:
  // A folder and a file name with a blank, so that quoting matters too.
  fs::path scenarioPath() const { return folder() / L"シナリオ置き場" / L"夜の 表通り.snr"; }
  fs::path outputPath() const { return folder() / L"シナリオ置き場" / L"夜の 表通り_rnm.snr"; }

  void writeScenario() {
    fs::create_directories(scenarioPath().parent_path());
    writeBytes(scenarioPath(), kScenarioBytes);
  }

  CliRun run(const std::vector<std::wstring>& arguments) {
    const fs::path outFile = folder() / L"stdout.txt";
    const fs::path errFile = folder() / L"stderr.txt";
    std::wstring commandLine = quoted(cliBesideThisTest().wstring());
    for (const std::wstring& argument : arguments) commandLine += L" " + quoted(argument);

    PROCESS_INFORMATION process{};
    const DWORD error = startWithRedirection(commandLine, outFile, errFile, process);
    CliRun result;
    EXPECT_EQ(error, 0u) << "cannot start rumitaku-cli.exe, error " << error;
    if (error != 0) return result;
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    ::GetExitCodeProcess(process.hProcess, &result.exitCode);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    result.out = readBytes(outFile);
    result.err = readBytes(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return result;
  }
};

std::string utf8(std::u16string_view text) { return toUtf8(text); }

TEST_F(CliWindowsTest, RenumbersAScenarioOnAJapanesePath) {
  writeScenario();
  const CliRun result = run({scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(readBytes(outputPath()), kRenumberedBytes);
  EXPECT_EQ(readBytes(scenarioPath()), kScenarioBytes);
  EXPECT_EQ(result.out,
            utf8(u"条件イベントIDを整列させたファイルを生成しました。\n新しいファイルは " +
                 outputPath().u16string() + u" です。\n"));
  EXPECT_EQ(result.err, "");
}

TEST_F(CliWindowsTest, ReplacesAnExistingOutput) {
  writeScenario();
  writeBytes(outputPath(), std::string(5000, 'x'));
  const CliRun result = run({scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(readBytes(outputPath()), kRenumberedBytes);
}

TEST_F(CliWindowsTest, DryRunListsTheJapaneseNamesAsUtf8) {
  writeScenario();
  const CliRun result = run({L"--dry-run", L"--start", L"12", scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.out, utf8(u"EV_開幕\tCE_0012\nEV_再会\tCE_0013\n"));
  EXPECT_EQ(readBytes(outputPath()), "<missing>");
}

TEST_F(CliWindowsTest, HiddenScenarioIsReportedMissing) {
  writeScenario();
  addAttributes(scenarioPath(), FILE_ATTRIBUTE_HIDDEN);
  const CliRun result = run({scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.err, utf8(u"シナリオファイルが存在しません\n"));
  EXPECT_EQ(readBytes(outputPath()), "<missing>");
}

TEST_F(CliWindowsTest, OutputHeldOpenByAnotherProgramFailsClearlyAndStays) {
  writeScenario();
  writeBytes(outputPath(), "old");
  const HeldOpen viewer(outputPath(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(viewer.isOpen());
  const CliRun result = run({scenarioPath().wstring()});
  EXPECT_EQ(result.exitCode, 2u);
  EXPECT_NE(result.err.find(utf8(u"想定外エラー。残念。\n")), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(utf8(u"他のプログラムが開いているため、置き換えられません")),
            std::string::npos)
      << result.err;
  EXPECT_EQ(readBytes(outputPath()), "old");
  EXPECT_EQ(rumitaku::windows_testing::entriesOf(scenarioPath().parent_path()).size(), 2u)
      << "a temporary file was left behind";
}

}  // namespace
}  // namespace rumitaku::cli
