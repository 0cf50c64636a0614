/*
 * Scales the form's base measures to a DPI, picks a font its texts fit in, and centres a window.
 * The font and the rectangles depend on each other: createFormFont starts from the system's
 * message font and shrinks it until everyTextFits finds each control's text within its textRoom,
 * which is computed from the same scaled rectangles the controls are placed by. Everything takes
 * the DPI as a parameter, so a change of DPI only needs the calls made again.
 */
#include "window/win32/layout.h"

#include <algorithm>

#include "window/win32/wide.h"

namespace rumitaku::win32 {
namespace {

// Below this the texts would be unreadable; the form is drawn at it even if
// some text does not fit.
constexpr int kSmallestFontPixels = 9;

NONCLIENTMETRICSW systemMetrics(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    metrics.lfMessageFont.lfHeight = -scaled(12, dpi);
  }
  return metrics;
}

// The face Japanese Windows has long drawn its dialogs with, for a system whose
// message font has no Japanese glyphs (an English Windows, wine).
constexpr wchar_t kJapaneseDialogFace[] = L"MS UI Gothic";

// The callback runs only when the face has a font in the Japanese character set, and its 0 ends
// the enumeration at the first one.
bool faceHoldsJapanese(HDC dc, const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  ::lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  ::EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM result) -> int {
        *reinterpret_cast<bool*>(result) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// The earlier font is selected back before returning, because the caller may delete this one and
// GDI needs it out of the DC by then.
bool everyTextFits(HDC dc, HFONT font, UINT dpi) {
  const HGDIOBJ previous = ::SelectObject(dc, font);
  bool fits = true;
  for (const auto& control : form::kControls) {
    if (control.text.empty()) continue;
    const std::wstring text = wide(control.text);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    const SIZE room = textRoom(control, dpi);
    if (extent.cx > room.cx || extent.cy > room.cy) fits = false;
  }
  ::SelectObject(dc, previous);
  return fits;
}

}  // namespace

int scaled(int value, UINT dpi) { return ::MulDiv(value, static_cast<int>(dpi), kBaseDpi); }

// Width and height are scaled by themselves, so controls of equal size stay equal wherever they
// stand. At 120 DPI, left 1 and width 1 give 1 to 2; scaling the right edge would give 3.
RECT scaledRect(const form::Rect& rect, UINT dpi) {
  const int left = scaled(rect.left, dpi);
  const int top = scaled(rect.top, dpi);
  return {left, top, left + scaled(rect.width, dpi), top + scaled(rect.height, dpi)};
}

SIZE scaledSize(const form::Size& size, UINT dpi) {
  return {scaled(size.width, dpi), scaled(size.height, dpi)};
}

// What is left for text once the control's own drawing is taken off. With an edge of 2 at 96 DPI,
// a button loses 10 in width and 6 in height.
SIZE textRoom(const form::Control& control, UINT dpi) {
  const RECT rect = scaledRect(control.rect, dpi);
  SIZE room{rect.right - rect.left, rect.bottom - rect.top};
  const int edge = ::GetSystemMetricsForDpi(SM_CXEDGE, dpi);
  switch (control.kind) {
    case form::ControlKind::Label:
      break;
    case form::ControlKind::BorderedLabel:
      room.cx -= 2 * edge;
      room.cy -= 2 * edge;
      break;
    case form::ControlKind::TextField:
      // The client edge, and the one-pixel margin the edit keeps on each side.
      room.cx -= 2 * edge + 2 * scaled(1, dpi);
      room.cy -= 2 * edge;
      break;
    case form::ControlKind::CheckBox:
      // The box and the gap the button control leaves after it.
      room.cx -= ::GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + scaled(4, dpi);
      break;
    case form::ControlKind::Button:
      room.cx -= 2 * (edge + scaled(3, dpi));
      room.cy -= 2 * (edge + scaled(1, dpi));
      break;
  }
  return room;
}

HFONT createFormFont(UINT dpi) {
  LOGFONTW wanted = systemMetrics(dpi).lfMessageFont;
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  int pixels = wanted.lfHeight < 0 ? -wanted.lfHeight : wanted.lfHeight;
  const int smallest = scaled(kSmallestFontPixels, dpi);
  const HDC dc = ::GetDC(nullptr);
  if (!faceHoldsJapanese(dc, wanted.lfFaceName)) {
    ::lstrcpynW(wanted.lfFaceName, kJapaneseDialogFace, LF_FACESIZE);
  }
  HFONT font = nullptr;
  for (;; --pixels) {
    // A negative height asks GDI for the character height, without the internal leading.
    wanted.lfHeight = -pixels;
    font = ::CreateFontIndirectW(&wanted);
    // The lower bound is tested first, so the loop ends even when nothing fits: from 12 at 96 DPI
    // it measures 12, 11 and 10, then takes 9 unmeasured. The caller owns the font.
    if (pixels <= smallest || everyTextFits(dc, font, dpi)) break;
    ::DeleteObject(font);
  }
  ::ReleaseDC(nullptr, dc);
  return font;
}

void centreOnWorkArea(HWND window) {
  RECT frame{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetWindowRect(window, &frame) ||
      !::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return;  // where Windows put it, then
  }
  const RECT& area = monitor.rcWork;
  // A window wider than the work area gives a negative offset, which the max below lifts to the
  // area's edge, keeping the top left corner in view.
  const int left = area.left + ((area.right - area.left) - (frame.right - frame.left)) / 2;
  const int top = area.top + ((area.bottom - area.top) - (frame.bottom - frame.top)) / 2;
  ::SetWindowPos(window, nullptr, std::max(left, static_cast<int>(area.left)),
                 std::max(top, static_cast<int>(area.top)), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace rumitaku::win32
