// 参照 through the real common dialog: its title, filter and boxes, a choice,
// a cancel, the previous choice at the next browse, and its remembered size.
#include "tests/window_win32/support.h"
// After windows.h, which it needs.
#include <commdlg.h>
#include <string>

#include "window/win32/wide.h"

namespace rumitaku::win32_test {
namespace {

using Browse = FormTest;

std::wstring dialogPath(HWND dialog) {
  std::wstring path(32768, L'\0');
  const auto length = ::SendMessageW(dialog, CDM_GETFILEPATH, static_cast<WPARAM>(path.size()),
                                     reinterpret_cast<LPARAM>(path.data()));
  path.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
  return path;
}

SIZE windowSize(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

TEST_F(Browse, ShowsTheFormsTitleFilterAndReadOnlyBox) {
  ModalAnswers answers;
  std::wstring title, filter;
  bool readOnlyShown = false;
  answers.add([&](HWND dialog) {
    title = textOf(dialog);
    const HWND list = filterList(dialog);
    filter.resize(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXTLEN, 0, 0)));
    ::SendMessageW(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(filter.data()));
    readOnlyShown = ::IsWindowVisible(readOnlyBox(dialog));
    cancelDialog(dialog);
  });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(title, win32::wide(form::kDialogTitle));
  EXPECT_EQ(filter, win32::wide(form::kDialogFilterName));
  EXPECT_TRUE(readOnlyShown);
}

TEST_F(Browse, AChoiceShowsItsPathAndIsFilledInNextTimeACancelKeepsIt) {
  const std::filesystem::path chosen = sample(L"第一話.snr");
  ModalAnswers answers;
  answers.add([&](HWND dialog) { chooseInDialog(dialog, chosen); });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(labelText(), chosen.wstring());

  std::wstring offered;
  answers.add([&](HWND dialog) {
    offered = dialogPath(dialog);
    cancelDialog(dialog);
  });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(offered, chosen.wstring());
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
}

TEST_F(Browse, OpensAtAReadableSizeAndKeepsTheSizeItWasLeftAt) {
  ModalAnswers answers;
  SIZE first{}, resized{}, second{};
  const UINT formDpi = dpi();
  SIZE list{};
  answers.add([&](HWND dialog) {
    first = windowSize(dialog);
    list = windowSize(::FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr));
    ::SetWindowPos(dialog, nullptr, 0, 0, first.cx + 40, first.cy + 30, SWP_NOMOVE | SWP_NOZORDER);
    resized = windowSize(dialog);
    cancelDialog(dialog);
  });
  answers.add([&](HWND dialog) {
    second = windowSize(dialog);
    cancelDialog(dialog);
  });
  clickButton(form::kCmdBrowse);
  clickButton(form::kCmdBrowse);
  // At least the readable size: the dialog may keep a minimum of its own.
  EXPECT_GE(first.cx, ::MulDiv(form::kDialogSize.width, static_cast<int>(formDpi), 96));
  EXPECT_GE(first.cy, ::MulDiv(form::kDialogSize.height, static_cast<int>(formDpi), 96));
  // The list of files, where the columns are, grows with the dialog.
  EXPECT_GT(list.cx, first.cx * 7 / 10);
  EXPECT_GT(list.cy, first.cy / 2);
  EXPECT_EQ(resized.cx, first.cx + 40);
  EXPECT_EQ(resized.cy, first.cy + 30);
  EXPECT_EQ(second.cx, resized.cx);
  EXPECT_EQ(second.cy, resized.cy);
}

TEST_F(Browse, APathLongerThanMaxPathComesThroughWhole) {
  if (runsUnderWine()) {
    GTEST_SKIP() << "wine's common dialog stops at MAX_PATH (it faults on a longer name); "
                    "this needs a real Windows";
  }
  std::filesystem::path deep = folder();
  while (deep.wstring().size() < 300) deep /= L"シナリオ置き場の長い名前のフォルダ";
  std::filesystem::create_directories(deep);
  const std::filesystem::path chosen = deep / L"第一話.snr";
  windows_test::writeBytes(chosen, sampleBytes());
  ASSERT_GT(chosen.wstring().size(), 300u);

  ModalAnswers answers;
  answers.add([&](HWND dialog) { chooseInDialog(dialog, chosen); });
  clickButton(form::kCmdBrowse);
  EXPECT_EQ(labelText(), chosen.wstring());
}

}  // namespace
}  // namespace rumitaku::win32_test
