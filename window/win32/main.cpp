// rumitaku.exe: shows the main window, with the file named on the command line
// chosen when it is an ordinary file; closing the window ends the program.
#include <windows.h>

#include <shellapi.h>
#include <filesystem>
#include <optional>

#include "window/form/handed_files.h"
#include "window/win32/form1.h"
#include "window/win32/ole_apartment.h"

namespace {

// The first argument, as Explorer passes a file dropped on the program or sent to it.
std::optional<std::filesystem::path> startupFile() {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return std::nullopt;
  std::optional<std::filesystem::path> file;
  if (count >= 2) file = std::filesystem::path(arguments[1]);
  ::LocalFree(arguments);
  if (!file || !rumitaku::form::isStartupFile(*file)) return std::nullopt;
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(*file, ignored);
  return absolute.empty() ? *file : absolute;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  const rumitaku::win32::OleApartment apartment;
  rumitaku::win32::Form1 form(instance, true);
  if (form.hwnd() == nullptr) return 1;
  if (const auto file = startupFile()) form.chooseFile(*file);
  form.show(showCommand);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) form.dispatch(message);
  return static_cast<int>(message.wParam);
}
