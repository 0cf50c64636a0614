// dlgMain: the common item dialog for opening a file, with the form's title and
// filter. Like the dialog object of the form it lives as long as the window and
// keeps its file name between uses; its size and place are the dialog's own,
// which Windows keeps for the program.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace rumitaku::win32 {

class OpenDialog {
 public:
  // Shows the dialog over owner, in the folder of the file name it holds with
  // that name filled in. Returns the chosen full path, which it then holds;
  // nothing after a cancel or a failure. Needs COM on this thread.
  std::optional<std::wstring> showOpen(HWND owner);

  const std::wstring& fileName() const { return fileName_; }
  void setFileName(std::wstring fileName) { fileName_ = std::move(fileName); }

 private:
  std::wstring fileName_;
};

// Shown over the dialog, where wine's dialog would fault on the path typed into it.
inline constexpr wchar_t kDialogPathTooLong[] =
    L"パスが長すぎるため、このダイアログでは開けません（259文字まで）。\n"
    L"ファイルをウィンドウへドラッグ＆ドロップしてください。";

}  // namespace rumitaku::win32
