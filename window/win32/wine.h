// Whether the program runs under wine, for the few places where wine's own
// parts fault where Windows' would not.
#pragma once

#include <windows.h>

namespace rumitaku::win32 {

inline bool runsUnderWine() {
  return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace rumitaku::win32
