// The Win32 window as it opens: the DPI, styles, place on the screen, the font
// fitting every text, the layout redone at a new DPI, the icon. Texts, places at
// the display's DPI, focus and tab order: the shared table.
#include <cstdlib>
#include <string>

#include "tests/window_win32/support.h"
#include "window/win32/wide.h"

namespace rumitaku::win32_test {
namespace {

using StartState = FormTest;

// The form's places at 96 DPI, written out here as the form was drawn.
struct Placed {
  const form::Control& control;
  // Edges, not sizes: form.h gives left, top, width, height, so {48, 16, 337, 17} there is {48,
  // 16, 385, 33} here.
  RECT at96;
};
// Kept apart from form.h's rectangles on purpose: a place changed there by mistake fails here
// instead of moving the expectation with it.
const Placed kPlaces[] = {
    {form::kLabel1Index3, {48, 16, 385, 33}},    {form::kLabel2, {24, 40, 49, 57}},
    {form::kTxtStartNo, {48, 39, 81, 57}},       {form::kChkSub, {144, 40, 321, 57}},
    {form::kLabel1Index2, {16, 80, 401, 97}},    {form::kCmdBrowse, {616, 72, 673, 97}},
    {form::kLblFilePath, {8, 104, 681, 129}},    {form::kCmdWrite, {8, 152, 145, 177}},
    {form::kLabel1Index5, {160, 160, 593, 177}}, {form::kCmdClose, {616, 152, 673, 177}},
};

int atDpi(int value, UINT dpi) {
  // Rounds halves up in integers: 33 at 144 DPI is 49.5, and (33 * 144 * 2 + 96) / 192 gives 50.
  // This holds for values of zero and above; long long keeps the product from overflowing.
  return static_cast<int>((static_cast<long long>(value) * dpi * 2 + 96) / (96 * 2));
}

TEST_F(StartState, RunsAtTheDpiTheSuiteWasStartedFor) {
  const char* expected = std::getenv("RUMITAKU_EXPECT_DPI");
  // Without the variable the run has to be at 96 DPI; text that is not a number becomes 0 and
  // fails.
  EXPECT_EQ(dpi(), expected ? static_cast<UINT>(std::atoi(expected)) : 96u);
}

TEST_F(StartState, FixedBorderWithCloseBoxButNoMinimiseMaximiseOrSizing) {
  const LONG_PTR style = ::GetWindowLongPtrW(form().hwnd(), GWL_STYLE);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a nonzero result would not prove both
  // are set.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  // Dragging the frame's corner finds no sizing border.
  RECT window{};
  ::GetWindowRect(form().hwnd(), &window);
  // The hit test takes screen coordinates, and a RECT's right and bottom lie just outside it,
  // hence the 1 taken off each.
  const LRESULT hit = ::SendMessageW(form().hwnd(), WM_NCHITTEST, 0,
                                     MAKELPARAM(window.right - 1, window.bottom - 1));
  EXPECT_NE(hit, HTBOTTOMRIGHT);
}

// As the Qt window opens: in the middle of the screen less the taskbar, not
// where Windows puts new windows.
TEST_F(StartState, OpensCentredOnTheWorkAreaOfItsMonitor) {
  RECT window{};
  ASSERT_TRUE(::GetWindowRect(form().hwnd(), &window));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(
      ::GetMonitorInfoW(::MonitorFromWindow(form().hwnd(), MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT& area = monitor.rcWork;
  EXPECT_LE(std::abs((window.left - area.left) - (area.right - window.right)), 1)
      << window.left << " .. " << window.right << " in " << area.left << " .. " << area.right;
  EXPECT_LE(std::abs((window.top - area.top) - (area.bottom - window.bottom)), 1)
      << window.top << " .. " << window.bottom << " in " << area.top << " .. " << area.bottom;
}

// Measured with the control's own font: a text wider or taller than the
// control's client area would be cut on the screen.
TEST_F(StartState, EveryTextFitsItsControlInAJapaneseFont) {
  const HDC dc = ::GetDC(form().hwnd());
  for (const Placed& placed : kPlaces) {
    // lblFilePath starts empty, so there is nothing to measure.
    if (placed.control.text.empty()) continue;
    const HWND window = control(placed.control);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    // A null answer to WM_GETFONT means the control still uses the system font.
    ASSERT_NE(font, nullptr) << placed.control.name;
    const HGDIOBJ previous = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // This is the character set of the font GDI actually selected, which can differ from the one
    // asked for.
    EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET) << placed.control.name;
    const std::wstring text = win32::wide(placed.control.text);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT client{};
    ::GetClientRect(window, &client);
    // A client rectangle starts at 0, so right and bottom are its width and height, without any
    // border.
    EXPECT_LE(extent.cx, client.right) << placed.control.name;
    EXPECT_LE(extent.cy, client.bottom) << placed.control.name;
    // Every character has a glyph of its own: none falls back to the default box.
    std::vector<WORD> glyphs(text.size());
    ::GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS);
    for (WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF) << placed.control.name;
    ::SelectObject(dc, previous);
  }
  ::ReleaseDC(form().hwnd(), dc);
}

// As when the window moves to a monitor of another DPI: the layout is redone
// from the form's pixels at the new DPI, with a font to match, where Windows suggests.
TEST_F(StartState, RedoesTheLayoutWhenTheDpiChanges) {
  // Asks the button for its font on each call, since the layout change may give it another one.
  const auto fontHeight = [&] {
    const auto font =
        reinterpret_cast<HFONT>(::SendMessageW(control(form::kCmdWrite), WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    ::GetObjectW(font, sizeof logical, &logical);
    // lfHeight is negative when it gives the character height and positive for the cell height;
    // only the size matters here.
    return logical.lfHeight < 0 ? -logical.lfHeight : logical.lfHeight;
  };
  const LONG before = fontHeight();
  // Picks a DPI that differs from the current one: 96 becomes 144, 144 becomes 96, and 192 becomes
  // 144.
  const UINT other = dpi() == 144 ? 96 : 144;
  // The origin 40, 30 is checked below to show that the window went where the message told it to.
  RECT suggested{40, 30, 40 + atDpi(700, other), 30 + atDpi(230, other)};
  ::SendMessageW(form().hwnd(), WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
  for (const Placed& placed : kPlaces) {
    const RECT got = rectInParent(control(placed.control));
    EXPECT_EQ(got.left, atDpi(placed.at96.left, other)) << placed.control.name;
    EXPECT_EQ(got.top, atDpi(placed.at96.top, other)) << placed.control.name;
    EXPECT_EQ(got.right - got.left, atDpi(placed.at96.right - placed.at96.left, other))
        << placed.control.name;
  }
  RECT window{};
  ::GetWindowRect(form().hwnd(), &window);
  EXPECT_EQ(window.left, 40);
  EXPECT_EQ(window.top, 30);
  // The message was sent by hand, so dpi() still reports the window's real DPI and tells whether
  // the font should have grown or shrunk.
  if (other > dpi()) {
    EXPECT_GT(fontHeight(), before);
  } else {
    EXPECT_LT(fontHeight(), before);
  }
}

TEST_F(StartState, CarriesTheIconAtTheWindowsSizes) {
  const auto big = reinterpret_cast<HICON>(::SendMessageW(form().hwnd(), WM_GETICON, ICON_BIG, 0));
  ASSERT_NE(big, nullptr);
  ICONINFO info{};
  // GetIconInfo makes copies of both bitmaps for the caller, which is why they are deleted below;
  // the icon itself stays the window's.
  ASSERT_TRUE(::GetIconInfo(big, &info));
  BITMAP bitmap{};
  ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  // The icon has to match the size for this DPI, not just the 32 pixels of 96 DPI.
  EXPECT_EQ(bitmap.bmWidth, ::GetSystemMetricsForDpi(SM_CXICON, dpi()));
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  EXPECT_NE(::SendMessageW(form().hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
}

}  // namespace
}  // namespace rumitaku::win32_test
