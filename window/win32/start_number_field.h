// txtStartNo's behaviour beyond a plain edit control.
#pragma once

#include <windows.h>

namespace rumitaku::win32 {

// Limits the edit to the form's length and makes it select its whole text on
// every focus gain, by Tab, by code or by a mouse click.
void makeStartNumberField(HWND edit);

}  // namespace rumitaku::win32
