// txtStartNo's behaviour beyond a plain edit control.
#pragma once

#include <windows.h>

namespace rumitaku::win32 {

// Limits the edit to the form's length; makes it select its whole text on
// every focus gain (by Tab, by code or by a click) and keep that selection
// through the first click after the gain; takes typed, committed and pasted
// text as the form's rule has it, and asks the input method to stay off.
void makeStartNumberField(HWND edit);

}  // namespace rumitaku::win32
