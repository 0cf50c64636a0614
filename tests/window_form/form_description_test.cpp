// The form's description against the form as drawn, in literals: caption,
// every control's kind, text, pixels at 96 DPI and tab index, the dialog's
// title and filter, the boxes' expander texts. No toolkit, no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/row_name.h"
#include "window/form/form.h"

namespace rumitaku::form {
namespace {

// The texts compared as UTF-8, so that a failure shows them readably.
std::string utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    // The form's texts stay inside the Basic Multilingual Plane.
    EXPECT_FALSE(unit >= 0xD800 && unit < 0xE000) << "a surrogate in a form text";
    // The ranges follow UTF-8: below 0x80 one byte, below 0x800 two, the rest three. Each later
    // byte carries six bits under the 0x80 mark.
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      // The top four bits go here, then six and six: ① is U+2460 and becomes E2 91 A0. A surrogate
      // would land here too and give bytes that are no valid UTF-8, hence the expectation above,
      // which reports it without stopping the loop.
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

struct ControlRow {
  std::string name;
  ControlKind kind;
  std::string text;
  int left, top, width, height;
  int tabIndex;
  // GoogleTest finds this by argument-dependent lookup and prints a failing row by its name
  // instead of dumping its fields.
  friend void PrintTo(const ControlRow& row, std::ostream* out) { *out << row.name; }
};

// After the text come left, top, width, height and last the tab index. The order of the rows does
// not matter, as each is looked up by its name.
const std::vector<ControlRow> kDrawn = {
    {"Label1_3", ControlKind::Label, "①↓条件イベントIDの開始番号を入力して下さい（最大9999）", 48,
     16, 337, 17, 7},
    {"Label2", ControlKind::Label, "CE_", 24, 40, 25, 17, 6},
    {"txtStartNo", ControlKind::TextField, "0000", 48, 39, 33, 18, 0},
    {"chkSub", ControlKind::CheckBox, "サブルーチンも置き換える", 144, 40, 177, 17, 1},
    {"Label1_2", ControlKind::Label, "②条件イベントID番号を整列させるシナリオを選択してください。",
     16, 80, 385, 17, 5},
    {"cmdBrowse", ControlKind::Button, "参照", 616, 72, 57, 25, 2},
    {"lblFilePath", ControlKind::BorderedLabel, "", 8, 104, 673, 25, 8},
    {"cmdWrite", ControlKind::Button, "ID整列開始！", 8, 152, 137, 25, 3},
    {"Label1_5", ControlKind::Label,
     "←③このボタンを押すと条件イベントIDを整列させた新しいファイルが生成されます。", 160, 160, 433,
     17, 9},
    {"cmdClose", ControlKind::Button, "閉じる", 616, 152, 57, 25, 4},
};

const Control* described(const std::string& name) {
  const auto found = std::find_if(kControls.begin(), kControls.end(),
                                  [&](const Control& control) { return control.name == name; });
  // The pointer leads into kControls itself, so nothing is copied. Null means that no control has
  // the name.
  return found == kControls.end() ? nullptr : &*found;
}

class DescribedControl : public ::testing::TestWithParam<ControlRow> {};

TEST_P(DescribedControl, HasTheKindTextPlaceAndTabIndexOfTheForm) {
  const ControlRow& row = GetParam();
  const Control* control = described(row.name);
  // This has to be an ASSERT: it ends the test before the lines below read through a null pointer.
  ASSERT_NE(control, nullptr) << "the form has no " << row.name;
  EXPECT_EQ(control->kind, row.kind);
  EXPECT_EQ(utf8(control->text), row.text);
  EXPECT_EQ(control->rect.left, row.left);
  EXPECT_EQ(control->rect.top, row.top);
  EXPECT_EQ(control->rect.width, row.width);
  EXPECT_EQ(control->rect.height, row.height);
  EXPECT_EQ(control->tabIndex, row.tabIndex);
}

INSTANTIATE_TEST_SUITE_P(Form1, DescribedControl, ::testing::ValuesIn(kDrawn),
                         rumitaku::test::RowName{});

// The rows have ten different names and each must be found, so equal counts leave no room for an
// extra or doubled control.
TEST(FormDescription, HoldsTheTenControlsAndNoOther) { EXPECT_EQ(kControls.size(), kDrawn.size()); }

// Tab visits the controls that take the focus in tab-index order; the labels none.
TEST(FormDescription, TabVisitsTheFiveInputsInOrder) {
  // Nothing is sorted here: the names are gathered in the order of kControls, so that table itself
  // must list its focusable controls by rising tab index.
  std::vector<std::string> visited;
  for (const Control& control : kControls) {
    if (takesFocus(control.kind)) visited.emplace_back(control.name);
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"txtStartNo", "chkSub", "cmdBrowse", "cmdWrite",
                                               "cmdClose"}));
}

TEST(FormDescription, CaptionTitleAndClientArea) {
  // The ideographic space is written as an escape because it could pass for ordinary blanks in the
  // source.
  EXPECT_EQ(utf8(kCaption), "ヨルマキ\u3000条件イベントID整列ツール「ルミタク」");
  EXPECT_EQ(utf8(kAppTitle), "ルミタク");
  EXPECT_EQ(kClientSize.width, 693);
  EXPECT_EQ(kClientSize.height, 195);
  // Four digits hold the field's first text, 0000, and the limit of 9999 that the label names.
  EXPECT_EQ(kStartNoMaxLength, 4);
}

TEST(FormDescription, OpenFileDialogTitleAndFilter) {
  EXPECT_EQ(utf8(kDialogTitle), "snrファイルを選択してください。");
  EXPECT_EQ(utf8(kDialogFilterName), "ヨルマキシナリオファイル(*.snr)");
  EXPECT_EQ(utf8(kDialogFilterPattern), "*.snr");
}

TEST(FormDescription, BoxExpanderTexts) {
  EXPECT_EQ(utf8(kShowDetails), "詳細を表示");
  EXPECT_EQ(utf8(kHideDetails), "詳細を隠す");
}

}  // namespace
}  // namespace rumitaku::form
