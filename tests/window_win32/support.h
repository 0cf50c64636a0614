// What the Win32 window tests share: a shown Form1 on this thread, its message
// pump, and answers to the modal windows it opens (message boxes, dlgMain).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/run.h"
#include "tests/support/windows_files.h"
#include "window/form/form.h"
#include "window/win32/form1.h"
#include "window/win32/wine.h"

namespace rumitaku::win32_test {

// A message box as the user saw it, with the cursor it was shown under.
struct ShownBox {
  std::wstring title;
  std::wstring text;
  MessageIcon icon = MessageIcon::None;
  bool waitCursor = false;
  bool onScreen = false;  // within the work area of its monitor
};

// Answers the modal windows that open on this thread, in order, while a call
// runs: each answer gets the window and closes it. Message boxes without an
// answer of their own are read and closed with OK.
class ModalAnswers {
 public:
  using Answer = std::function<void(HWND dialog)>;
  ModalAnswers();
  ~ModalAnswers();
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

  void add(Answer answer) { answers_.push_back(std::move(answer)); }
  const std::vector<ShownBox>& boxes() const { return boxes_; }
  int dialogsSeen() const { return dialogsSeen_; }

 private:
  static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD);
  void answer(HWND dialog);

  struct Given {
    HWND dialog;
    Answer answer;
    DWORD at;  // GetTickCount when it was last given
  };
  UINT_PTR timer_ = 0;
  std::vector<Answer> answers_;
  std::vector<ShownBox> boxes_;
  std::vector<Given> answered_;
  int dialogsSeen_ = 0;
};

ShownBox readMessageBox(HWND box);
bool isMessageBox(HWND dialog);

// The file dialog's controls (dlgs.h ids): file name, filter list.
HWND fileNameField(HWND dialog);
HWND filterList(HWND dialog);
std::wstring textOf(HWND window);
// The lines of a box's text, whose lines end in CR LF.
std::vector<std::wstring> linesOf(std::wstring_view text);
void chooseInDialog(HWND dialog, const std::filesystem::path& path);
// OK (Open) with what the dialog holds.
void acceptDialog(HWND dialog);
void cancelDialog(HWND dialog);

// True under wine, whose ntdll says so.
using win32::runsUnderWine;

// A control's rectangle in its parent's client pixels.
RECT rectInParent(HWND control);

// Handles what is queued for this thread, then returns.
void pump(const std::function<void(MSG&)>& dispatch = {});

// A shown Form1 with a scratch folder of its own; each test gets a new window.
class FormTest : public windows_test::JapaneseFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  win32::Form1& form() { return *form_; }
  HWND control(const form::Control& control) const { return form_->control(control); }
  UINT dpi() const { return ::GetDpiForWindow(form_->hwnd()); }
  // Pumps through the form's own dispatch, as the program's loop does.
  void pumpForm();
  // Keys as the keyboard sends them to the focused window.
  void pressKey(WPARAM key);
  void type(std::wstring_view text);
  void clickButton(const form::Control& button);
  std::wstring labelText() const { return textOf(control(form::kLblFilePath)); }
  std::filesystem::path sample(const std::wstring& name) const;

  std::optional<win32::Form1> form_;
};

// The sample scenario, as the test reads it from the source tree.
std::string sampleBytes();

// The new file rumitaku-cli.exe writes for a copy of scenario, run with arguments.
std::string cliOutputFor(const std::filesystem::path& scenario, const std::wstring& arguments);

}  // namespace rumitaku::win32_test
