// What only the Win32 field and form have: the character of Ctrl+Backspace, no
// input method, the dialog manager's IDOK and IDCANCEL. The rest is the shared table.
#include "tests/window_win32/support.h"
// After windows.h, which it needs.
#include <imm.h>

namespace rumitaku::win32_test {
namespace {

using FocusAndKeys = FormTest;

// Ctrl+Backspace types the character DEL, which the field does not take as text.
TEST_F(FocusAndKeys, TheCharacterOfCtrlBackspaceIsNoText) {
  type(
      L"1\x7F"
      L"2");
  EXPECT_EQ(textOf(control(form::kTxtStartNo)), L"12");
}

// Full-width digits come as characters, never through an input method of the field's own.
TEST_F(FocusAndKeys, TheFieldAsksForNoInputMethod) {
  EXPECT_EQ(::ImmGetContext(control(form::kTxtStartNo)), nullptr);
}

TEST_F(FocusAndKeys, IdokAndIdcancelFromTheDialogManagerAreIgnored) {
  ModalAnswers answers;
  ::SendMessageW(form().hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ::SendMessageW(form().hwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  pumpForm();
  EXPECT_TRUE(::IsWindow(form().hwnd()));
  EXPECT_EQ(answers.dialogsSeen(), 0);
}

}  // namespace
}  // namespace rumitaku::win32_test
