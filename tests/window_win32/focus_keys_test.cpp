// txtStartNo's selection and limit, and the keys: Enter and Esc do nothing,
// Space presses the focused button.
#include <string>

#include "renumber/messages.h"
#include "tests/window_win32/support.h"
#include "window/win32/wide.h"

namespace rumitaku::win32_test {
namespace {

using FocusAndKeys = FormTest;

struct Selection {
  DWORD start;
  DWORD end;
};

Selection selectionOf(HWND edit) {
  Selection selection{9, 9};
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
  return selection;
}

void clickAt(HWND window, int x, int y) {
  ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST_F(FocusAndKeys, EveryFocusGainSelectsTheWholeText) {
  const HWND field = control(form::kTxtStartNo);
  ::SetWindowTextW(field, L"12");
  ::SetFocus(control(form::kCmdClose));
  pumpForm();

  pressKey(VK_TAB);  // from cmdClose round to the field
  ASSERT_EQ(::GetFocus(), field);
  EXPECT_EQ(selectionOf(field).start, 0u);
  EXPECT_EQ(selectionOf(field).end, 2u);

  ::SetFocus(control(form::kChkSub));
  pumpForm();
  clickAt(field, 3, 5);  // on the first character, where a click would put the caret
  pumpForm();
  ASSERT_EQ(::GetFocus(), field);
  EXPECT_EQ(selectionOf(field).start, 0u) << "the click that gave the focus undid the selection";
  EXPECT_EQ(selectionOf(field).end, 2u);

  // Once it has the focus, a click edits as usual.
  clickAt(field, 3, 5);
  pumpForm();
  EXPECT_EQ(selectionOf(field).start, selectionOf(field).end);
}

TEST_F(FocusAndKeys, TypingReplacesTheSelectionUpToFourCharacters) {
  struct Case {
    std::wstring typed;
    std::wstring shown;
  };
  const Case cases[] = {
      {L"7", L"7"}, {L"12345", L"1234"}, {L"ab-9x", L"ab-9"}, {L"９９９９９", L"９９９９"}};
  const HWND field = control(form::kTxtStartNo);
  for (const Case& c : cases) {
    ::SetFocus(control(form::kChkSub));
    pumpForm();
    ::SetFocus(field);
    pumpForm();
    type(c.typed);
    EXPECT_EQ(textOf(field), c.shown) << "typed " << c.typed.size() << " characters";
  }
}

// Reached by Tab, as a user reaches them: the dialog manager then treats a
// focused push button as the default one.
TEST_F(FocusAndKeys, EnterAndEscDoNothingWhereverTheFocusIs) {
  const form::Control* focused[] = {&form::kTxtStartNo, &form::kChkSub, &form::kCmdBrowse,
                                    &form::kCmdWrite, &form::kCmdClose};
  ModalAnswers answers;
  for (const form::Control* each : focused) {
    ASSERT_EQ(::GetFocus(), control(*each)) << each->name;
    for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
      ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1);
      ::PostMessageW(::GetFocus(), WM_CHAR, key, 1);
      ::PostMessageW(::GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
      pumpForm();
    }
    ASSERT_TRUE(::IsWindow(form().hwnd())) << each->name;
    EXPECT_EQ(::GetFocus(), control(*each)) << each->name;
    pressKey(VK_TAB);
  }
  EXPECT_EQ(answers.dialogsSeen(), 0) << "Enter or Esc opened a dialog or started a run";
  EXPECT_EQ(textOf(control(form::kTxtStartNo)), L"0000");
  EXPECT_EQ(::SendMessageW(control(form::kChkSub), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(FocusAndKeys, IdokAndIdcancelFromTheDialogManagerAreIgnored) {
  ModalAnswers answers;
  ::SendMessageW(form().hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ::SendMessageW(form().hwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  pumpForm();
  EXPECT_TRUE(::IsWindow(form().hwnd()));
  EXPECT_EQ(answers.dialogsSeen(), 0);
}

TEST_F(FocusAndKeys, SpacePressesTheFocusedButton) {
  ModalAnswers answers;
  ::SetFocus(control(form::kCmdWrite));
  pumpForm();
  pressKey(VK_SPACE);
  ASSERT_EQ(answers.boxes().size(), 1u);
  EXPECT_EQ(answers.boxes()[0].text, win32::wide(kNoScenarioPath));

  ::SetFocus(control(form::kChkSub));
  pumpForm();
  pressKey(VK_SPACE);
  EXPECT_EQ(::SendMessageW(control(form::kChkSub), BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
}  // namespace rumitaku::win32_test
