// The font that message boxes write their text in, at a window's DPI, selected
// into that window's device context while it lives: what the window measures
// a box's lines, rows and width with.
#pragma once

#include <windows.h>

#include <string_view>

namespace rumitaku::win32 {

class MessageFont {
 public:
  explicit MessageFont(HWND window);
  ~MessageFont();
  MessageFont(const MessageFont&) = delete;
  MessageFont& operator=(const MessageFont&) = delete;

  // False where the system gave no metrics; every measure is then 0.
  bool valid() const { return font_ != nullptr; }
  int dpi() const { return dpi_; }
  int width(std::wstring_view text) const;
  // A line's height with its leading.
  int lineHeight() const;
  // The horizontal dialog base unit of the font: four dialog units, in pixels.
  int baseUnit() const;

 private:
  HWND window_;
  int dpi_;
  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace rumitaku::win32
