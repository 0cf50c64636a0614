// A warning's lines as the box draws them: each line the window gives the box
// fits the box's text control, so the control never breaks it again inside a
// word (「コードページ」⏎「932）」, 「9997 以」⏎「下」), at any DPI.
#include <string>
#include <vector>

#include "tests/window_win32/support.h"

namespace rumitaku::win32_test {
namespace {

// The box's control that shows its text: the first visible static that is no icon.
HWND textControlOf(HWND box) {
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    ::GetClassNameW(child, name, 16);
    if (_wcsicmp(name, L"Static") != 0 || !::IsWindowVisible(child)) continue;
    if ((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
    if (!textOf(child).empty()) return child;
  }
  return nullptr;
}

// The lines of the box's text that its control draws on more than one line,
// measured as a static control breaks its text: with its font, in its width.
std::vector<std::wstring> linesBrokenAgain(HWND box) {
  const HWND text = textControlOf(box);
  EXPECT_NE(text, nullptr) << "no text in the box";
  if (text == nullptr) return {};
  RECT client{};
  ::GetClientRect(text, &client);
  const HDC dc = ::GetDC(text);
  const HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0)));
  RECT one{0, 0, client.right, 0};
  ::DrawTextW(dc, L"あ", -1, &one, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  std::vector<std::wstring> broken;
  for (const std::wstring& line : linesOf(textOf(text))) {
    if (line.empty()) continue;
    RECT drawn{0, 0, client.right, 0};
    ::DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &drawn,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    RECT single{0, 0, 0, 0};
    ::DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &single,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    if (drawn.bottom - drawn.top > one.bottom - one.top) {
      broken.push_back(line + L" (" + std::to_wstring(single.right) + L" of " +
                       std::to_wstring(client.right) + L" pixels)");
    }
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(text, dc);
  return broken;
}

using WarningBox = FormTest;

TEST_F(WarningBox, EachLineStaysWholeInTheBox) {
  const std::filesystem::path utf8 = folder() / L"表示テスト.snr";
  windows_test::writeBytes(utf8,
                           "Scenario {\r\n\tTitle\t: "
                           "\xE8\xA1\xA8\xE7\xA4\xBA\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\r\n}\r\n");
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::wstring startNumber;
    std::wstring says;  // a piece of the box's text, so the case is the one meant
  };
  const Case cases[] = {
      {"saved as UTF-8", utf8, L"0000", L"コードページ932"},
      {"past the last number", sample(L"第一話.snr"), L"9999", L"以下にすると収まります"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form().chooseFile(c.file);
    ::SetWindowTextW(control(form::kTxtStartNo), c.startNumber.c_str());
    std::wstring shown;
    std::vector<std::wstring> broken;
    ModalAnswers answers;
    answers.add([&](HWND box) {
      shown = textOf(textControlOf(box));
      broken = linesBrokenAgain(box);
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    clickButton(form::kCmdWrite);
    std::wstring whole = shown;
    std::erase(whole, L'\r');
    std::erase(whole, L'\n');
    EXPECT_NE(whole.find(c.says), std::wstring::npos) << "the box said: " << shown;
    for (const std::wstring& line : broken)
      ADD_FAILURE() << "broken again at " << dpi() << " DPI: " << line;
  }
}

}  // namespace
}  // namespace rumitaku::win32_test
