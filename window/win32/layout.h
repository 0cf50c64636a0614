// The form's 96-DPI geometry at a window's DPI, and the font that fits it.
#pragma once

#include <windows.h>

#include "window/form/form.h"

namespace rumitaku::win32 {

inline constexpr UINT kBaseDpi = 96;

int scaled(int value, UINT dpi);
RECT scaledRect(const form::Rect& rect, UINT dpi);
SIZE scaledSize(const form::Size& size, UINT dpi);

// The system's message font at dpi (or, when it has no Japanese glyphs, the
// Japanese dialog face), asked for in the Japanese character set, at the largest height not above
// the system's at which every text of the form fits its control. The caller owns the font.
HFONT createFormFont(UINT dpi);

// Moves the window, as it stands, to the centre of the work area of its
// monitor (the screen less the taskbar), where the Qt window opens too.
void centreOnWorkArea(HWND window);

// The room a control leaves for its text at dpi: its rectangle less the frame,
// the check box or the button's edges.
SIZE textRoom(const form::Control& control, UINT dpi);

}  // namespace rumitaku::win32
