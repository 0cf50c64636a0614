// The main window described once, in plain data that every toolkit's front end
// reads: texts, places and sizes in pixels at 96 DPI, tab order, limits.
#pragma once

#include <array>
#include <string_view>

namespace rumitaku::form {

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

struct Size {
  int width;
  int height;
};

enum class ControlKind { Label, BorderedLabel, TextField, CheckBox, Button };

// tabIndex orders the controls that take the focus; labels take none, but keep
// their index of the form so the whole order is written in one place.
struct Control {
  std::string_view name;
  ControlKind kind;
  std::u16string_view text;
  Rect rect;
  int tabIndex;
};

// The blank between the two parts is the ideographic space U+3000.
inline constexpr std::u16string_view kCaption = u"ヨルマキ　条件イベントID整列ツール「ルミタク」";
inline constexpr std::u16string_view kAppTitle = u"ルミタク";
inline constexpr Size kClientSize{693, 195};

inline constexpr Control kLabel1Index3{"Label1_3",
                                       ControlKind::Label,
                                       u"①↓条件イベントIDの開始番号を入力して下さい（最大9999）",
                                       {48, 16, 337, 17},
                                       7};
inline constexpr Control kLabel2{"Label2", ControlKind::Label, u"CE_", {24, 40, 25, 17}, 6};
inline constexpr Control kTxtStartNo{
    "txtStartNo", ControlKind::TextField, u"0000", {48, 39, 33, 18}, 0};
inline constexpr Control kChkSub{
    "chkSub", ControlKind::CheckBox, u"サブルーチンも置き換える", {144, 40, 177, 17}, 1};
inline constexpr Control kLabel1Index2{
    "Label1_2",
    ControlKind::Label,
    u"②条件イベントID番号を整列させるシナリオを選択してください。",
    {16, 80, 385, 17},
    5};
inline constexpr Control kCmdBrowse{
    "cmdBrowse", ControlKind::Button, u"参照", {616, 72, 57, 25}, 2};
inline constexpr Control kLblFilePath{
    "lblFilePath", ControlKind::BorderedLabel, u"", {8, 104, 673, 25}, 8};
inline constexpr Control kCmdWrite{
    "cmdWrite", ControlKind::Button, u"ID整列開始！", {8, 152, 137, 25}, 3};
inline constexpr Control kLabel1Index5{
    "Label1_5",
    ControlKind::Label,
    u"←③このボタンを押すと条件イベントIDを整列させた新しいファイルが生成されます。",
    {160, 160, 433, 17},
    9};
inline constexpr Control kCmdClose{
    "cmdClose", ControlKind::Button, u"閉じる", {616, 152, 57, 25}, 4};

// Every control, in tab-index order.
inline constexpr std::array kControls = {kTxtStartNo,  kChkSub,       kCmdBrowse, kCmdWrite,
                                         kCmdClose,    kLabel1Index2, kLabel2,    kLabel1Index3,
                                         kLblFilePath, kLabel1Index5};

constexpr bool listedInTabOrder() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (kControls[i].tabIndex != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(listedInTabOrder(), "the front ends take the tab order from kControls' order");

// Whether Tab visits a control of this kind; labels take no focus.
constexpr bool takesFocus(ControlKind kind) {
  return kind != ControlKind::Label && kind != ControlKind::BorderedLabel;
}

// txtStartNo takes at most this many characters (UTF-16 units, as the field counts).
inline constexpr int kStartNoMaxLength = 4;

inline constexpr std::u16string_view kDialogTitle = u"snrファイルを選択してください。";
// The filter's one entry: its description, which already names the pattern, and the pattern.
inline constexpr std::u16string_view kDialogFilterName = u"ヨルマキシナリオファイル(*.snr)";
inline constexpr std::u16string_view kDialogFilterPattern = u"*.snr";
// The open-file dialog's first size, wide enough for whole name, size, type and
// date columns; a size the user gives it is kept while the program runs.
inline constexpr Size kDialogSize{800, 500};

// The expander of a box with details, while they are hidden and while they show.
// Qt's box brings its own translated button, which the Qt front end keeps.
inline constexpr std::u16string_view kShowDetails = u"詳細を表示";
inline constexpr std::u16string_view kHideDetails = u"詳細を隠す";

}  // namespace rumitaku::form
