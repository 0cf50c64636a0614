#include <windows.h>

#include <algorithm>
#include <string>

#include "cli/console_system.h"
#include "cli/utf8.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"

namespace rumitaku::cli::system {
namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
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

// A file or a pipe: the bytes as they are.
DWORD writeToFile(HANDLE file, std::string_view rest) {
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

HANDLE handleOf(ConsoleStream stream) {
  const HANDLE handle =
      ::GetStdHandle(stream == ConsoleStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// The reader of the pipe has gone (wine reports a pipe whose reader has ended
// as not connected): end at once and quietly, with the status of an error,
// since the files after this one are not renumbered.
DWORD endQuietlyWhenTheReaderHasGone(DWORD error) {
  if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED) {
    ::ExitProcess(2);
  }
  return error;
}

}  // namespace

unsigned long writeText(ConsoleStream stream, std::u16string_view line) {
  const HANDLE handle = handleOf(stream);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  // Redirected to a file or a pipe: the same UTF-8 bytes as on every other system.
  return endQuietlyWhenTheReaderHasGone(
      isConsole(handle) ? writeToConsole(handle, line) : writeToFile(handle, toUtf8(line) + "\n"));
}

unsigned long writeRaw(ConsoleStream stream, std::string_view bytes) {
  const HANDLE handle = handleOf(stream);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  return endQuietlyWhenTheReaderHasGone(writeToFile(handle, bytes));
}

InputRead readInput(char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
  if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, asked, &got, nullptr)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE) return {};  // the writer has closed its end
    return {.got = 0, .error = error};
  }
  return {.got = got, .error = 0};
}

std::optional<std::size_t> inputLeft() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (::GetFileType(input) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size{};
  LARGE_INTEGER at{};
  if (!::GetFileSizeEx(input, &size) || !::SetFilePointerEx(input, {}, &at, FILE_CURRENT) ||
      at.QuadPart > size.QuadPart) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(size.QuadPart - at.QuadPart);
}

bool inputMissing() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  return input == nullptr || input == INVALID_HANDLE_VALUE;
}

bool meansClosed(unsigned long error) { return error == ERROR_INVALID_HANDLE; }

}  // namespace rumitaku::cli::system
