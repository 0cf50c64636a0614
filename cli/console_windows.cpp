#include <windows.h>

#include <algorithm>
#include <string>

#include "cli/console.h"
#include "cli/utf8.h"
#include "renumber/messages.h"

namespace rumitaku::cli {
namespace {

bool closedAtStart[2] = {false, false};
std::u16string firstStdoutFailure;

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

std::u16string describeError(DWORD error) {
  switch (error) {
    case ERROR_INVALID_HANDLE:
      return std::u16string(kStdoutClosed);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::u16string(kReasonDiskFull);
    default:
      return windowsErrorReason(error);
  }
}

// The console takes UTF-16 as it is, whatever its code page. 0, or the error.
DWORD writeToConsole(HANDLE console, std::u16string_view text) {
  std::wstring line(text.begin(), text.end());
  line += L"\r\n";
  std::wstring_view rest = line;
  while (!rest.empty()) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
    DWORD written = 0;
    if (!::WriteConsoleW(console, rest.data(), size, &written, nullptr)) return ::GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    rest.remove_prefix(written);
  }
  return 0;
}

// Redirected to a file or a pipe: the same UTF-8 bytes as on every other system.
DWORD writeToFile(HANDLE file, std::u16string_view text) {
  const std::string bytes = toUtf8(text) + "\n";
  std::string_view rest = bytes;
  while (!rest.empty()) {
    DWORD written = 0;
    if (!::WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr)) {
      return ::GetLastError();
    }
    if (written == 0) return ERROR_WRITE_FAULT;
    rest.remove_prefix(written);
  }
  return 0;
}

DWORD write(ConsoleStream stream, std::u16string_view text) {
  if (closedAtStart[static_cast<std::size_t>(stream)]) return ERROR_INVALID_HANDLE;
  const HANDLE handle =
      ::GetStdHandle(stream == ConsoleStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  return isConsole(handle) ? writeToConsole(handle, text) : writeToFile(handle, text);
}

}  // namespace

bool writeLine(ConsoleStream stream, std::u16string_view text) {
  const DWORD error = write(stream, text);
  // The reader of the pipe has gone: end at once and quietly, with the status of an error,
  // since the files after this one are not renumbered.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA) ::ExitProcess(2);
  if (error != 0 && stream == ConsoleStream::Out && firstStdoutFailure.empty()) {
    firstStdoutFailure = describeError(error);
  }
  return error == 0;
}

std::u16string stdoutFailure() { return firstStdoutFailure; }

void markClosedAtStart(ConsoleStream stream) {
  closedAtStart[static_cast<std::size_t>(stream)] = true;
}

}  // namespace rumitaku::cli
