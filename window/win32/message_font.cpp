#include "window/win32/message_font.h"

#include <algorithm>

namespace rumitaku::win32 {

MessageFont::MessageFont(HWND window)
    : window_(window), dpi_(static_cast<int>(::GetDpiForWindow(window))) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                    static_cast<UINT>(dpi_))) {
    return;
  }
  font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
  dc_ = ::GetDC(window_);
  old_ = ::SelectObject(dc_, font_);
}

MessageFont::~MessageFont() {
  if (dc_ != nullptr) {
    ::SelectObject(dc_, old_);
    ::ReleaseDC(window_, dc_);
  }
  if (font_ != nullptr) ::DeleteObject(font_);
}

int MessageFont::width(std::wstring_view text) const {
  SIZE size{};
  if (valid()) ::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  return static_cast<int>(size.cx);
}

int MessageFont::lineHeight() const {
  TEXTMETRICW metrics{};
  if (valid()) ::GetTextMetricsW(dc_, &metrics);
  return static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading);
}

// As dialogs reckon it: the mean width of the Latin letters, rounded.
int MessageFont::baseUnit() const {
  constexpr std::wstring_view kLetters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  return std::max(1, (width(kLetters) / 26 + 1) / 2);
}

}  // namespace rumitaku::win32
