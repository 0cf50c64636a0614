// 参照 through the real file dialog: its title, filter and boxes, a choice, a
// cancel, the previous choice at the next browse, and names longer than MAX_PATH.
#include <string>
#include "tests/window_win32/support.h"

#include "window/win32/open_dialog.h"
#include "window/win32/wide.h"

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

TEST_F(Browse, ShowsTheFormsTitleAndFilterAndNoReadOnlyBox) {
  ModalAnswers answers;
  std::wstring title, filter;
  int checkBoxes = -1;
  answers.add([&](HWND dialog) {
    title = textOf(dialog);
    const HWND list = filterList(dialog);
    filter.resize(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXTLEN, 0, 0)));
    ::SendMessageW(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(filter.data()));
    checkBoxes = checkBoxesOf(dialog);
    cancelDialog(dialog);
  });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(title, win32::wide(form::kDialogTitle));
  EXPECT_EQ(filter, win32::wide(form::kDialogFilterName));
  EXPECT_EQ(checkBoxes, 0);
}

// The label is emptied before the second browse, so only the dialog's answer
// can fill it again: accepting what it offers gives the previous file.
TEST_F(Browse, AChoiceShowsItsPathAndIsOfferedNextTimeACancelKeepsIt) {
  const std::filesystem::path chosen = sample(L"第一話.snr");
  sample(L"第二話.snr");
  ModalAnswers answers;
  answers.add([&](HWND dialog) { chooseInDialog(dialog, chosen); });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(labelText(), chosen.wstring());

  answers.add(cancelDialog);
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(labelText(), chosen.wstring());

  ::SetWindowTextW(control(form::kLblFilePath), L"");
  std::wstring offeredName;
  answers.add([&](HWND dialog) {
    offeredName = textOf(fileNameField(dialog));
    acceptDialog(dialog);
  });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(offeredName, chosen.filename().wstring());
  EXPECT_EQ(labelText(), chosen.wstring());
}

TEST_F(Browse, AFileThatDoesNotExistIsNotTaken) {
  ModalAnswers answers;
  answers.add([&](HWND dialog) { chooseInDialog(dialog, folder() / L"無い.snr"); });
  // The dialog says the file is not there and stays open, to be cancelled.
  answers.add([](HWND box) {
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    cancelDialog(::GetWindow(box, GW_OWNER));
  });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(labelText(), L"");
  EXPECT_EQ(answers.boxes().size(), 1u);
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
