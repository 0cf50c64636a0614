// Form1, the tool's only window, in Win32: holds the inputs of a run, starts it
// and is its Notifier. Its controls are the form's, found by controlId.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <filesystem>
#include <string>
#include <vector>

#include "renumber/run.h"
#include "window/form/form.h"
#include "window/form/message_window.h"
#include "window/win32/open_dialog.h"

namespace rumitaku::win32 {

class FileDropTarget;

// The child-window id of a control of the form; none is IDOK or IDCANCEL.
int controlId(const form::Control& control);

class Form1 final : public form::MessageWindow {
 public:
  // Creates the window, hidden, where Windows puts new windows, on a thread
  // with an OleApartment. When endsProgram, closing it ends the message loop.
  Form1(HINSTANCE instance, bool endsProgram);
  ~Form1() override;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  HWND hwnd() const { return hwnd_; }
  HWND control(const form::Control& control) const;
  void show(int showCommand);

  // Chooses a file as 参照 does: lblFilePath shows it and the next 参照 starts from it.
  void chooseFile(const std::filesystem::path& path);
  // Chooses the first as chooseFile does, and the rest to be run after it;
  // lblFilePath says how many more. An empty list changes nothing.
  void chooseFiles(const std::vector<std::filesystem::path>& paths);

  // One message of the thread's loop: the keys the form ignores, then the
  // dialog manager's Tab and Space, then the usual translation and dispatch.
  void dispatch(MSG& message);

  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  // As showMessageBox shows it; keys pressed before it opened do not reach it.
  void showBox(const form::BoxMessage& message) override;
  bool fitsMessageLine(std::u16string_view line) const override;

  void cmdBrowse_Click();
  void cmdWrite_Click();
  void cmdClose_Click();

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onCreate();
  LRESULT onCommand(int id, int code);
  LRESULT onActivate(bool active);
  LRESULT onDpiChanged(UINT dpi, const RECT& suggested);
  LRESULT onDropFiles(HDROP drop);
  LRESULT onNotify(NMHDR& header);
  bool onSetCursor();
  LRESULT onDestroy();

  void createControls();
  void createPathTip();
  bool takesDrops() const;
  void layout(UINT dpi, const POINT* origin);
  void showChosen();
  bool ignoresKey(const MSG& message) const;

  HINSTANCE instance_;
  bool endsProgram_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HWND focusBeforeDeactivation_ = nullptr;
  bool busy_ = false;
  HWND pathTip_ = nullptr;
  std::wstring pathTipText_;  // what the tip shows; it reads the text while it shows
  FileDropTarget* dropTarget_ = nullptr;
  // The files a run takes, the first the one lblFilePath names.
  std::vector<std::filesystem::path> chosen_;
  OpenDialog dlgMain_;
};

}  // namespace rumitaku::win32
