#include <windows.h>

#include <algorithm>
#include <string>

#include "cli/console.h"
#include "cli/utf8.h"

namespace rumitaku::cli {
namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// The console takes UTF-16 as it is, whatever its code page.
void writeToConsole(HANDLE console, std::u16string_view text) {
  std::wstring line(text.begin(), text.end());
  line += L"\r\n";
  std::wstring_view rest = line;
  while (!rest.empty()) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
    DWORD written = 0;
    if (!::WriteConsoleW(console, rest.data(), size, &written, nullptr) || written == 0) return;
    rest.remove_prefix(written);
  }
}

// Redirected to a file or a pipe: the same UTF-8 bytes as on every other system.
void writeToFile(HANDLE file, std::u16string_view text) {
  const std::string bytes = toUtf8(text) + "\n";
  std::string_view rest = bytes;
  while (!rest.empty()) {
    DWORD written = 0;
    if (!::WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    rest.remove_prefix(written);
  }
}

}  // namespace

void writeLine(ConsoleStream stream, std::u16string_view text) {
  const HANDLE handle =
      ::GetStdHandle(stream == ConsoleStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;  // no console at all
  if (isConsole(handle)) {
    writeToConsole(handle, text);
  } else {
    writeToFile(handle, text);
  }
}

}  // namespace rumitaku::cli
