// rumitaku-cli.exe killed (TerminateProcess) while it writes a large scenario:
// the temporary file is marked for deletion while it is written, so the system
// removes it and the folder holds the scenario and the old output, nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/windows_files.h"

namespace rumitaku::windows_test {
namespace {

namespace fs = std::filesystem;

fs::path cliBesideThisTest() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return fs::path(self).parent_path() / L"rumitaku-cli.exe";
}

// About 60 MB, so that the write takes long enough to be caught in the middle.
std::string largeScenario() {
  std::string text =
      "ConditionalEvent {\r\n\tEV_1 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n";
  const std::string line = "\t\t\tMessage\t: " + std::string(200, 'x') + "\r\n";
  for (int i = 0; i < 300'000; ++i) text += line;
  return text + "\t\t}\r\n\t}\r\n}\r\n";
}

bool holdsTemporary(const fs::path& folder) {
  for (const std::wstring& name : entriesOf(folder)) {
    if (name.ends_with(L".rumitaku-tmp")) return true;
  }
  return false;
}

// Starts the console tool on the scenario with its output going nowhere. Wine
// now and then loses a child while setting it up; that one error is retried.
bool start(const fs::path& scenario, PROCESS_INFORMATION& process) {
  for (DWORD attempt = 1; attempt <= 5; ++attempt) {
    std::wstring line =
        L"\"" + cliBesideThisTest().wstring() + L"\" \"" + scenario.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                         nullptr, &startup, &process)) {
      return true;
    }
    if (::GetLastError() != ERROR_INTERNAL_ERROR) return false;
    ::Sleep(200 * attempt);
  }
  return false;
}

using KillWhileWriting = JapaneseFolderTest;

TEST_F(KillWhileWriting, LeavesNoTemporaryFileAndTheOldOutputWhole) {
  const fs::path scenario = folder() / L"大きな台本.snr";
  const fs::path output = folder() / L"大きな台本_rnm.snr";
  const std::string bytes = largeScenario();
  writeBytes(scenario, bytes);
  int killedWhileWriting = 0;
  for (int attempt = 0; attempt < 10 && killedWhileWriting < 2; ++attempt) {
    writeBytes(output, "old\r\n");
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(start(scenario, process)) << ::GetLastError();
    // Until the temporary file shows or the run is over.
    while (!holdsTemporary(folder()) &&
           ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
      ::Sleep(1);
    }
    const bool writing = ::TerminateProcess(process.hProcess, 9) != 0;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (writing && exitCode == 9) ++killedWhileWriting;
    // The system removes the file once the last handle on it is closed.
    for (int wait = 0; wait < 500 && holdsTemporary(folder()); ++wait) ::Sleep(10);
    EXPECT_FALSE(holdsTemporary(folder())) << "attempt " << attempt;
    EXPECT_EQ(entriesOf(folder()).size(), 2u) << "attempt " << attempt;
    const std::string found = readBytes(output);
    // EV_1 became CE_0000, three bytes longer.
    EXPECT_TRUE(found == "old\r\n" || found.size() == bytes.size() + 3)
        << "the output holds " << found.size() << " bytes";
  }
  EXPECT_TRUE(readBytes(scenario) == bytes);
  std::printf("[ KILLS    ] %d kills while the temporary file stood\n", killedWhileWriting);
  EXPECT_GT(killedWhileWriting, 0);
}

}  // namespace
}  // namespace rumitaku::windows_test
