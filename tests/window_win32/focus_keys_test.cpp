// txtStartNo's selection and limit, and the keys: Enter and Esc do nothing,
// Space presses the focused button.
#include <cstring>
#include <string>

#include "renumber/messages.h"
#include "tests/window_win32/support.h"
// After windows.h, which it needs.
#include <imm.h>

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
      {L"7", L"7"},
      {L"12345", L"1234"},
      {L"ab-9x", L"ab-9"},
      // Full-width digits, as the input method commits them, are taken as plain ones.
      {L"９９９９９", L"9999"},
      {L"1\x7F"
       L"2",
       L"12"}};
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

// The window opens with the focus in the field, given by the program: the
// first click there still keeps the whole text selected, and typing replaces it.
TEST_F(FocusAndKeys, FirstClickAfterTheProgramsOwnFocusKeepsTheSelection) {
  const HWND field = control(form::kTxtStartNo);
  ASSERT_EQ(::GetFocus(), field);
  clickAt(field, 20, 5);  // behind the last character, where a click puts the caret
  pumpForm();
  EXPECT_EQ(selectionOf(field).start, 0u);
  EXPECT_EQ(selectionOf(field).end, 4u);
  type(L"1234");
  EXPECT_EQ(textOf(field), L"1234");
  clickAt(field, 3, 5);
  pumpForm();
  EXPECT_EQ(selectionOf(field).start, selectionOf(field).end) << "a later click edits";
}

// A paste is made plain before the four-character limit cuts it; the field
// asks for no input method at all.
TEST_F(FocusAndKeys, PasteTakesPlainDigitsWithoutControlCharacters) {
  struct Case {
    std::wstring clipboard;
    std::wstring shown;
  };
  const Case cases[] = {{L"5\t6", L"56"},
                        {L"12\r\n34\r\n", L"1234"},
                        {L"１２３４", L"1234"},
                        {L"ab９", L"ab9"},
                        {L"98765", L"9876"}};
  const HWND field = control(form::kTxtStartNo);
  for (const Case& c : cases) {
    ASSERT_TRUE(::OpenClipboard(form().hwnd()));
    ::EmptyClipboard();
    const std::size_t bytes = (c.clipboard.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(::GlobalLock(memory), c.clipboard.c_str(), bytes);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
    ::SetWindowTextW(field, L"0000");
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    ::SendMessageW(field, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(field), c.shown) << c.clipboard.size() << " characters pasted";
  }
  EXPECT_EQ(::ImmGetContext(field), nullptr);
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
