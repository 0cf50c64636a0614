// The read beside a real writer on Windows: chunk_writer.exe, a program of its
// own (share modes hold between processes), saves the scenario over and over
// in chunks with pauses. Every read that succeeds is one whole version of the
// file, never a part or a mix of two; the others are refusals.
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "renumber/file_problem.h"
#include "renumber/platform/platform.h"
#include "tests/support/windows_files.h"

namespace rumitaku::windows_test {
namespace {

namespace fs = std::filesystem;

fs::path besideThisTest(const wchar_t* name) {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return fs::path(self).parent_path() / name;
}

using WriterInALoop = JapaneseFolderTest;

TEST_F(WriterInALoop, EveryReadThatSucceedsIsOneWholeVersion) {
  const std::string first(300'000, 'a');
  const std::string second = std::string(200'000, 'b') + "\r\n";
  writeBytes(folder() / L"一.txt", first);
  writeBytes(folder() / L"二.txt", second);
  const fs::path scenario = folder() / L"台本.snr";
  writeBytes(scenario, "before the writer");
  std::wstring line = L"\"" + besideThisTest(L"chunk_writer.exe").wstring() + L"\" \"" +
                      scenario.wstring() + L"\" \"" + (folder() / L"一.txt").wstring() + L"\" \"" +
                      (folder() / L"二.txt").wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION writer{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &writer));
  // Until the writer is at work.
  for (int i = 0; i < 500 && fs::file_size(scenario) == 17; ++i) ::Sleep(10);
  int whole = 0;
  int refused = 0;
  for (int i = 0; i < 60; ++i) {
    ::Sleep(5);  // spread over many saves
    try {
      const std::string read(platform::readWholeFile(scenario).bytes.view());
      EXPECT_TRUE(read == first || read == second) << read.size() << " bytes: a part of the file";
      ++whole;
    } catch (const FileError& error) {
      // Refused, as the run would warn, never failed.
      EXPECT_NE(error.problem().finding, Finding::None);
      ++refused;
    }
  }
  DWORD stillRunning = 0;
  ::GetExitCodeProcess(writer.hProcess, &stillRunning);
  EXPECT_EQ(stillRunning, STILL_ACTIVE) << "the writer ended by itself";
  ::TerminateProcess(writer.hProcess, 1);
  ::WaitForSingleObject(writer.hProcess, INFINITE);
  ::CloseHandle(writer.hThread);
  ::CloseHandle(writer.hProcess);
  std::cout << "[ WRITER   ] " << whole << " whole reads, " << refused << " refused\n";
  EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace rumitaku::windows_test
