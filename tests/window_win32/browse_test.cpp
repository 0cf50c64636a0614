// 参照 through the real file dialog, what only Win32 has: no read-only box, and
// names longer than MAX_PATH. Title, filter, choice, cancel: the shared table.
#include <string>
#include "tests/window_win32/support.h"

#include "window/win32/open_dialog.h"

namespace rumitaku::win32_test {
namespace {

using Browse = FormTest;

// The dialog's check boxes (a read-only box would be one).
int checkBoxesOf(HWND dialog) {
  int found = 0;
  ::EnumChildWindows(
      dialog,
      [](HWND child, LPARAM count) -> BOOL {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 16);
        const LONG_PTR type = ::GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
        if (std::wstring_view(name) == L"Button" && ::IsWindowVisible(child) &&
            (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)) {
          ++*reinterpret_cast<int*>(count);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Its title and filter are in the shared table.
TEST_F(Browse, ShowsNoReadOnlyBox) {
  ModalAnswers answers;
  int checkBoxes = -1;
  answers.add([&](HWND dialog) {
    checkBoxes = checkBoxesOf(dialog);
    cancelDialog(dialog);
  });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(checkBoxes, 0);
}

// wine's dialog faults on a name beyond MAX_PATH: the program tells the user
// and keeps running; Windows' own dialog takes the path whole.
TEST_F(Browse, APathLongerThanMaxPathIsTakenWholeOrRefusedWithAWarning) {
  std::filesystem::path deep = folder();
  while (deep.wstring().size() < 300) deep /= L"シナリオ置き場の長い名前のフォルダ";
  std::filesystem::create_directories(deep);
  const std::filesystem::path chosen = deep / L"第一話.snr";
  windows_test::writeBytes(chosen, sampleBytes());
  ASSERT_GT(chosen.wstring().size(), 300u);

  ModalAnswers answers;
  answers.add([&](HWND dialog) { chooseInDialog(dialog, chosen); });
  if (runsUnderWine()) {
    answers.add([](HWND box) {
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
      cancelDialog(::GetWindow(box, GW_OWNER));
    });
  }
  clickButton(form::kCmdBrowse);
  if (runsUnderWine()) {
    EXPECT_EQ(labelText(), L"");
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].text, win32::kDialogPathTooLong);
    EXPECT_EQ(answers.boxes()[0].icon, MessageIcon::Warning);
  } else {
    EXPECT_EQ(labelText(), chosen.wstring());
  }
  // The dialog still works afterwards.
  const std::filesystem::path shortOne = sample(L"第二話.snr");
  answers.add([&](HWND dialog) { chooseInDialog(dialog, shortOne); });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(labelText(), shortOne.wstring());
}

}  // namespace
}  // namespace rumitaku::win32_test
