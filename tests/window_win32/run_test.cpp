// Whole runs from the start button: each outcome's message as the real message
// box shows it, the cursor it is shown under, and the cursor afterwards.
#include <algorithm>
#include <string>

#include "renumber/messages.h"
#include "tests/window_win32/support.h"
#include "window/form/message_lines.h"
#include "window/win32/wide.h"

namespace rumitaku::win32_test {
namespace {

using Runs = FormTest;

bool waitCursorNow() { return ::GetCursor() == ::LoadCursorW(nullptr, IDC_WAIT); }

// Ten events: started at 9995, the numbering passes 9999.
std::string tenEvents() {
  std::string text = "ConditionalEvent {\r\n";
  for (int i = 0; i < 10; ++i) {
    text += "\tEV_" + std::to_string(i) +
            " {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n";
  }
  return text + "}\r\n";
}

TEST_F(Runs, EachOutcomeShowsItsMessageIconAndCursor) {
  struct Case {
    const char* name;
    std::wstring startNo;
    std::string bytes;  // the chosen file; empty for no file chosen
    bool choose;
    std::u16string_view textStart;
    MessageIcon icon;
    bool waitDuringBox;
  };
  const Case cases[] = {
      {"range", L"10000", sampleBytes(), true, kStartNumberOutOfRange, MessageIcon::Warning, false},
      {"no file", L"0000", "", false, kNoScenarioPath, MessageIcon::Warning, false},
      {"limit", L"9995", tenEvents(), true, kLimitExceeded, MessageIcon::Warning, true},
      {"not cp932", L"0000", "\x82\x20\r\n", true,
       u"シナリオファイルの1行目に、シフトJIS（コードページ932）の文字として読めないバイト列",
       MessageIcon::Warning, false},
      {"failure", L"0000", "ConditionalEvent {\r\n{\r\nCondition {\r\nLogic\r\n", true,
       kUnexpectedFailure, MessageIcon::None, false},
      {"success", L"0000", sampleBytes(), true, kSuccessHead, MessageIcon::Information, false},
  };
  for (const Case& c : cases) {
    form_.reset();
    form_.emplace(::GetModuleHandleW(nullptr), false);
    form_->show(SW_SHOWNORMAL);
    pumpForm();
    const std::filesystem::path file =
        folder() / (L"場面_" + std::to_wstring(&c - cases) + L".snr");
    if (c.choose) {
      windows_test::writeBytes(file, c.bytes);
      form().chooseFile(file);
    }
    ::SetWindowTextW(control(form::kTxtStartNo), c.startNo.c_str());
    ModalAnswers answers;
    clickButton(form::kCmdWrite);
    ASSERT_EQ(answers.boxes().size(), 1u) << c.name;
    const ShownBox& box = answers.boxes()[0];
    EXPECT_EQ(box.title, L"ルミタク") << c.name;
    EXPECT_TRUE(box.text.starts_with(win32::wide(c.textStart))) << c.name;
    EXPECT_EQ(box.icon, c.icon) << c.name;
    EXPECT_EQ(box.waitCursor, c.waitDuringBox) << c.name;
    EXPECT_FALSE(waitCursorNow()) << c.name;
  }
}

// A 336-character path: the box breaks it at its separators and stays within the screen.
TEST_F(Runs, BoxNamingALongPathStaysWithinTheScreen) {
  std::filesystem::path deep = folder();
  while (deep.wstring().size() < 320) deep /= L"とても長い名前のシナリオ保管用フォルダ";
  std::filesystem::create_directories(deep);
  const std::filesystem::path file = deep / L"最終話.snr";
  windows_test::writeBytes(file, sampleBytes());
  form().chooseFile(file);
  ModalAnswers answers;
  RECT box{};
  answers.add([&](HWND shown) {
    ::GetWindowRect(shown, &box);
    ::SendMessageW(shown, WM_COMMAND, IDOK, 0);
  });
  clickButton(form::kCmdWrite);
  RECT screen{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  EXPECT_GE(box.left, screen.left);
  EXPECT_LE(box.right, screen.right) << "the box is " << box.right - box.left << " pixels wide";
  std::filesystem::path output = file;
  output.replace_filename(L"最終話_rnm.snr");
  ::DeleteFileW(output.c_str());
  ::DeleteFileW(file.c_str());
  for (auto up = deep; up != folder(); up = up.parent_path()) ::RemoveDirectoryW(up.c_str());
}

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
