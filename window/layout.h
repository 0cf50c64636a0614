// Where each control of Form1 stands, in pixels at 15 twips per pixel.
#pragma once

#include <QRect>
#include <QSize>

namespace rumitaku::window {

inline constexpr QSize kClientSize{693, 195};

inline constexpr QRect kLabel1Index3Rect{48, 16, 337, 17};
inline constexpr QRect kLabel2Rect{24, 40, 25, 17};
inline constexpr QRect kTxtStartNoRect{48, 39, 33, 18};
inline constexpr QRect kChkSubRect{144, 40, 177, 17};
inline constexpr QRect kLabel1Index2Rect{16, 80, 385, 17};
inline constexpr QRect kCmdBrowseRect{616, 72, 57, 25};
inline constexpr QRect kLblFilePathRect{8, 104, 673, 25};
inline constexpr QRect kCmdWriteRect{8, 152, 137, 25};
inline constexpr QRect kLabel1Index5Rect{160, 160, 433, 17};
inline constexpr QRect kCmdCloseRect{616, 152, 57, 25};

// The largest pixel size at which every text fits its box with Japanese glyphs:
// at 12 pixels Label1 index 3 is wider than its 337 pixels and its line taller than 17.
inline constexpr int kFontPixelSize = 11;

// txtStartNo takes at most this many characters (UTF-16 units, as the field counts).
inline constexpr int kStartNoMaxLength = 4;

}  // namespace rumitaku::window
