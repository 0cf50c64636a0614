// dlgMain: the common open-file dialog with the form's title and filter. Like
// the dialog object of the form it lives as long as the window and keeps its
// file name and its size between uses.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "window/form/form.h"

namespace rumitaku::win32 {

class OpenDialog {
 public:
  // Shows the dialog over owner, starting from the file name it holds. Returns
  // the chosen full path, which it then holds; nothing after a cancel.
  std::optional<std::wstring> showOpen(HWND owner);

  const std::wstring& fileName() const { return fileName_; }
  void setFileName(std::wstring fileName) { fileName_ = std::move(fileName); }

 private:
  static UINT_PTR CALLBACK hook(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
  void onInitDone(HWND dialog);
  void onClosing(HWND dialog);

  std::wstring fileName_;
  // The dialog's outer size at 96 DPI, as the user last left it, and in the
  // pixels of the DPI it was left at, so that it comes back exactly there.
  form::Size size_ = form::kDialogSize;
  SIZE sizePixels_{};
  UINT sizeDpi_ = 0;
};

}  // namespace rumitaku::win32
