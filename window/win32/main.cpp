// rumitaku.exe [FILE...]: shows the main window with the ordinary files among
// the arguments chosen (Explorer passes every file dropped on the program or
// sent to it), and one warning over it naming each argument that is none;
// closing the window ends the program.
#include <windows.h>

#include <shellapi.h>
#include <filesystem>
#include <string>
#include <vector>

#include "window/form/handed_files.h"
#include "window/win32/form1.h"
#include "window/win32/ole_apartment.h"

namespace {

// Every argument after the program's name, made absolute where it can be.
std::vector<std::filesystem::path> namedFiles() {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return {};
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < count; ++i) {
    const std::filesystem::path file(arguments[i]);
    if (file.empty()) continue;
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    files.push_back(absolute.empty() ? file : absolute);
  }
  ::LocalFree(arguments);
  return files;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  const rumitaku::win32::OleApartment apartment;
  rumitaku::win32::Form1 form(instance, true);
  if (form.hwnd() == nullptr) return 1;
  const rumitaku::form::StartFiles files = rumitaku::form::startFilesOf(namedFiles());
  form.chooseFiles(files.chosen);
  form.show(showCommand);
  // Over the shown window, which it centres on.
  if (const std::u16string warning = rumitaku::form::startWarning(files); !warning.empty()) {
    form.showMessage(warning, rumitaku::MessageIcon::Warning);
  }
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) form.dispatch(message);
  return static_cast<int>(message.wParam);
}
