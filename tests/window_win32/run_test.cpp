// A whole run from the start button, what only Win32 has: the box's lines as
// the window measures them, and the new file as the console tool writes it.
// Every end of a run, its box and cursors: the shared table.
#include <algorithm>
#include <string>

#include "renumber/messages.h"
#include "tests/window_win32/support.h"
#include "window/form/message_lines.h"
#include "window/win32/wide.h"

namespace rumitaku::win32_test {
namespace {

using Runs = FormTest;

TEST_F(Runs, SuccessNamesTheNewFileWhichMatchesTheConsoleTools) {
  const std::filesystem::path file = sample(L"第一話.snr");
  form().chooseFile(file);
  ::SetWindowTextW(control(form::kTxtStartNo), L"12");
  ::SendMessageW(control(form::kChkSub), BM_SETCHECK, BST_CHECKED, 0);
  ModalAnswers answers;
  clickButton(form::kCmdWrite);
  ASSERT_EQ(answers.boxes().size(), 1u);
  const std::wstring output = (folder() / L"第一話_rnm.snr").wstring();
  // The two lines word for word, with the console's count line under them.
  const std::wstring successLines = win32::wide(kSuccessHead) +
                                    file.wstring().substr(0, file.wstring().size() - 4) +
                                    L"_rnm.snr" + win32::wide(kSuccessTail);
  const std::wstring countLine =
      L"条件イベント 4 個を CE_0012〜CE_0015 に振り直しました"
      L"（名前をそのまま残したサブルーチン 0 個）。";
  // Broken only where a line does not fit, the path only after a separator.
  const std::wstring& shown = answers.boxes()[0].text;
  std::wstring joined;
  for (std::size_t start = 0; start <= shown.size();) {
    const std::size_t end = std::min(shown.find(L"\r\n", start), shown.size());
    const std::wstring line = shown.substr(start, end - start);
    EXPECT_TRUE(form().fitsMessageLine(win32::utf16(line))) << "line " << joined.size();
    if (end < shown.size() && !line.empty() && line.back() != L' ' && line.back() != L'。') {
      EXPECT_EQ(line.back(), L'\\') << "a line of the path ends at a separator";
    }
    joined += line;
    start = end + 2;
  }
  std::wstring whole = successLines + countLine;
  std::erase(whole, L'\r');
  std::erase(whole, L'\n');
  EXPECT_EQ(joined, whole);
  EXPECT_EQ(windows_test::readBytes(output),
            cliOutputFor(file, L"--start 12 --include-subroutines"));
  EXPECT_EQ(windows_test::readBytes(file), sampleBytes());
}

}  // namespace
}  // namespace rumitaku::win32_test
