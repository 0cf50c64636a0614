// The success box under wine: what its task dialog is given, what it shows
// once its details are asked for, and what Ctrl+C in it copies; the box that
// sums up several files, two of which would write one new file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/row_name.h"
#include "tests/window_win32/support.h"
#include "window/form/form_run.h"
#include "window/win32/message_box.h"
#include "window/win32/wide.h"

namespace rumitaku::win32_test {
namespace {

// The sample's events as a person reads them off the file at start number
// 0000: each one's name, its definition and the lines naming it, by their lines.
const std::vector<std::wstring> kSampleDetails = {
    L"EV_開幕 → CE_0000（3 か所：行 6, 26, 43）",
    L"EV_再会 → CE_0001（3 か所：行 13, 24, 35）",
    L"CE_0007 → CE_0002（1 か所：行 33）",
    L"名前をそのまま残したサブルーチン：",
    L"SUB_共通演出（そのまま）",
};

bool holdsLine(std::wstring_view text, const std::wstring& line) {
  const std::vector<std::wstring> lines = linesOf(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The clipboard's text, if it holds one.
std::optional<std::wstring> clipboardText() {
  std::optional<std::wstring> text;
  if (!::OpenClipboard(nullptr)) return text;
  if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

void emptyClipboard() {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
}

// Presses Ctrl+C in a box as the keyboard does, then closes the box once the
// clipboard has changed, or ten seconds after without.
class CopyAndClose {
 public:
  CopyAndClose() = default;
  CopyAndClose(const CopyAndClose&) = delete;
  CopyAndClose& operator=(const CopyAndClose&) = delete;
  ~CopyAndClose() {
    if (timer_ != 0) ::KillTimer(nullptr, timer_);
    pressing = nullptr;
  }

  ModalAnswers::Answer answer() {
    return [this](HWND box) { press(box); };
  }

 private:
  // Given again while the box is open, as input lost under load would need.
  void press(HWND box) {
    if (timer_ == 0) {
      box_ = box;
      sequence_ = ::GetClipboardSequenceNumber();
      since_ = ::GetTickCount();
      pressing = this;
      timer_ = ::SetTimer(nullptr, 0, 20, &CopyAndClose::onTimer);
    }
    INPUT keys[4] = {};
    const WORD order[4] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = order[i];
      keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    ::SendInput(4, keys, sizeof(INPUT));
  }

  static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
    CopyAndClose* self = pressing;
    if (self == nullptr) return;
    if (::GetClipboardSequenceNumber() == self->sequence_ &&
        ::GetTickCount() - self->since_ < 10000) {
      return;
    }
    ::KillTimer(nullptr, self->timer_);
    self->timer_ = 0;
    pressing = nullptr;
    ::PostMessageW(self->box_, WM_COMMAND, IDOK, 0);
  }

  static inline CopyAndClose* pressing = nullptr;
  HWND box_ = nullptr;
  DWORD sequence_ = 0;
  DWORD since_ = 0;
  UINT_PTR timer_ = 0;
};

// Stands where Form1 stands for a run, measuring lines as Form1 does, and
// keeps the boxes it is given.
class BoxRecorder final : public form::MessageWindow {
 public:
  explicit BoxRecorder(const win32::Form1& form) : form_(form) {}
  void showMessage(const std::u16string& text, MessageIcon icon) override {
    boxes.push_back({.shown = text, .whole = text, .details = {}, .icon = icon});
  }
  void setBusy(bool) override {}
  void showBox(const form::BoxMessage& box) override { boxes.push_back(box); }
  bool fitsMessageLine(std::u16string_view line) const override {
    return form_.fitsMessageLine(line);
  }
  std::vector<form::BoxMessage> boxes;

 private:
  const win32::Form1& form_;
};

// The children of a dialog of one class, in the dialog's order.
std::vector<HWND> childrenOf(HWND dialog, std::wstring_view className) {
  std::vector<HWND> found;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    ::GetClassNameW(child, name, 16);
    if (_wcsicmp(name, std::wstring(className).c_str()) == 0) found.push_back(child);
  }
  return found;
}

HWND buttonReading(HWND dialog, std::wstring_view text) {
  for (HWND button : childrenOf(dialog, L"Button")) {
    if (textOf(button) == text) return button;
  }
  return nullptr;
}

// The task dialog's expanded area as it shows once 詳細を表示 was pressed.
struct Expanded {
  bool hiddenBefore = false;  // nothing of the details showed before
  std::wstring text;          // the shown text that holds the details
  std::wstring buttonAfter;   // the expander's text once pressed
  RECT frame{};               // the box, expanded
  RECT okButton{};            // its OK button and its expander, expanded
  RECT expander{};
};

// Presses the expander of the box and reads what it shows, then closes it.
ModalAnswers::Answer expandAndRead(Expanded& seen, const std::wstring& firstRow) {
  return [&seen, firstRow](HWND box) {
    const HWND expander = buttonReading(box, L"詳細を表示");
    EXPECT_NE(expander, nullptr) << "no 詳細を表示 button";
    const auto shownDetails = [&] {
      for (HWND label : childrenOf(box, L"Static")) {
        if (::IsWindowVisible(label) && textOf(label).starts_with(firstRow)) return textOf(label);
      }
      return std::wstring();
    };
    seen.hiddenBefore = shownDetails().empty();
    if (expander != nullptr) {
      // As its click does: the dialog hears of it through WM_COMMAND.
      ::SendMessageW(box, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                     reinterpret_cast<LPARAM>(expander));
      seen.buttonAfter = textOf(expander);
    }
    seen.text = shownDetails();
    ::GetWindowRect(box, &seen.frame);
    const HWND ok =
        ::GetDlgItem(box, IDOK) != nullptr ? ::GetDlgItem(box, IDOK) : buttonReading(box, L"OK");
    EXPECT_NE(ok, nullptr) << "no OK button";
    if (ok != nullptr) ::GetWindowRect(ok, &seen.okButton);
    if (expander != nullptr) ::GetWindowRect(expander, &seen.expander);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
}

using SuccessBox = FormTest;

// What the window shows and what Ctrl+C in it must put on the clipboard.
struct CopyCase {
  std::string name;
  form::BoxMessage box;
  std::wstring copied;
  std::vector<std::wstring> held;  // lines the copy holds, read off the run
};

TEST_F(SuccessBox, TaskDialogHoldsEachOldNameWithItsNewIdUnderJapaneseExpanderTexts) {
  const std::filesystem::path file = sample(L"第一話.snr");
  BoxRecorder recorder(form());
  form::startRun({.startNumberText = u"0000", .filePath = file.u16string()}, recorder);
  ASSERT_EQ(recorder.boxes.size(), 1u);
  const form::BoxMessage& box = recorder.boxes[0];
  const win32::BoxTexts texts = win32::boxTexts(box);
  const TASKDIALOGCONFIG config = win32::taskDialogConfig(form().hwnd(), texts, box.icon);

  EXPECT_EQ(std::wstring(config.pszWindowTitle), L"ルミタク");
  EXPECT_EQ(std::wstring(config.pszContent), win32::wide(box.shown));
  EXPECT_EQ(config.pszMainIcon, TD_INFORMATION_ICON);
  EXPECT_EQ(config.dwCommonButtons, TDCBF_OK_BUTTON);
  EXPECT_EQ(config.dwFlags & (TDF_EXPANDED_BY_DEFAULT | TDF_EXPAND_FOOTER_AREA), 0) << "collapsed";
  EXPECT_EQ(std::wstring(config.pszCollapsedControlText), L"詳細を表示");
  EXPECT_EQ(std::wstring(config.pszExpandedControlText), L"詳細を隠す");
  const std::wstring copied = win32::wide(form::copiedText(box));
  const std::wstring newFile = (folder() / L"第一話_rnm.snr").wstring();
  EXPECT_TRUE(holdsLine(copied, L"新しいファイルは " + newFile + L" です。")) << copied;
  for (const std::wstring& line : kSampleDetails) {
    EXPECT_TRUE(holdsLine(config.pszExpandedInformation, line)) << line;
    EXPECT_TRUE(holdsLine(texts.classic, line)) << "the classic box: " << line;
    EXPECT_TRUE(holdsLine(copied, line)) << "Ctrl+C: " << line;
  }
  EXPECT_TRUE(texts.classic.starts_with(texts.content + L"\r\n\r\n"));
}

TEST_F(SuccessBox, OpensCollapsedAndShowsTheDetailsOnItsExpander) {
  form().chooseFile(sample(L"第一話.snr"));
  ModalAnswers answers;
  Expanded seen;
  answers.add(expandAndRead(seen, kSampleDetails[0]));
  clickButton(form::kCmdWrite);
  ASSERT_EQ(answers.boxes().size(), 1u);
  EXPECT_TRUE(
      answers.boxes()[0].text.starts_with(L"条件イベントIDを整列させたファイルを生成しました。"));
  EXPECT_TRUE(seen.hiddenBefore) << "the details showed before they were asked for";
  EXPECT_EQ(seen.buttonAfter, L"詳細を隠す");
  EXPECT_EQ(linesOf(seen.text), kSampleDetails);
}

// Whether the whole of inner lies within outer.
bool within(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

// Nine thousand events: the box shows the first rows and how many more, and
// stays on the screen expanded, its OK button and its expander within reach.
TEST_F(SuccessBox, NineThousandEventsShowTheirFirstRowsAndHowManyMoreOnTheScreen) {
  std::u16string details;
  for (int i = 0; i < 9000; ++i) {
    if (i > 0) details += u"\r\n";
    details += u"EV_" + win32::utf16(std::to_wstring(i)) + u" → CE_0000（1 か所）";
  }
  ModalAnswers answers;
  Expanded seen;
  answers.add(expandAndRead(seen, L"EV_0 → "));
  form().showBox({.shown = u"生成しました。",
                  .whole = u"生成しました。",
                  .details = details,
                  .icon = MessageIcon::Information});
  const std::vector<std::wstring> rows = linesOf(seen.text);
  ASSERT_GE(rows.size(), 2u);
  ASSERT_LE(rows.size(), win32::kDetailRows + 1);
  const std::size_t shown = rows.size() - 1;
  EXPECT_EQ(rows[shown - 1], L"EV_" + std::to_wstring(shown - 1) + L" → CE_0000（1 か所）");
  EXPECT_EQ(rows.back(),
            L"…ほか " + std::to_wstring(9000 - shown) + L" 行（Ctrl+C ですべてコピーできます）");
  RECT screen{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  EXPECT_TRUE(within(seen.okButton, screen))
      << "OK at " << seen.okButton.top << ".." << seen.okButton.bottom << ", the work area ends at "
      << screen.bottom << ", " << shown << " rows at " << dpi() << " DPI";
  EXPECT_TRUE(within(seen.expander, screen)) << "the expander at " << seen.expander.top;
  EXPECT_GE(seen.frame.top, screen.top);
  EXPECT_LE(seen.frame.bottom, screen.bottom) << "the box is " << seen.frame.bottom - seen.frame.top
                                              << " pixels high at " << dpi() << " DPI";
}

// Ctrl+C copies the whole text and every detail, also those past the rows the
// task dialog shows, and the classic box's whole text.
TEST_F(SuccessBox, CtrlCCopiesTheWholeTextWithEveryDetail) {
  BoxRecorder recorder(form());
  form::startRun({.startNumberText = u"0000", .filePath = sample(L"第一話.snr").u16string()},
                 recorder);
  ASSERT_EQ(recorder.boxes.size(), 1u);
  std::wstring sampleCopied = win32::wide(recorder.boxes[0].whole) + L"\r\n";
  for (const std::wstring& line : kSampleDetails) sampleCopied += L"\r\n" + line;

  std::vector<std::wstring> sampleHeld = kSampleDetails;
  sampleHeld.push_back(L"新しいファイルは " + (folder() / L"第一話_rnm.snr").wstring() +
                       L" です。");

  std::wstring rows;
  for (int i = 0; i < 9000; ++i) {
    rows += (i > 0 ? L"\r\n" : L"") + (L"EV_" + std::to_wstring(i) + L" → CE_0000（1 か所）");
  }
  const std::u16string details = win32::utf16(rows);
  const CopyCase cases[] = {
      {"the sample's run", recorder.boxes[0], sampleCopied, sampleHeld},
      {"nine thousand events",
       {.shown = u"生成しました。",
        .whole = u"生成しました。",
        .details = details,
        .icon = MessageIcon::Information},
       L"生成しました。\r\n\r\n" + rows,
       {}},
      {"the classic box",
       {.shown = u"一行目\r\n二行目",
        .whole = u"一行目\r\n二行目",
        .details = {},
        .icon = MessageIcon::Warning},
       L"一行目\r\n二行目",
       {}},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    emptyClipboard();
    CopyAndClose copy;
    ModalAnswers answers;
    answers.add(copy.answer());
    form().showBox(c.box);
    const std::wstring copied = clipboardText().value_or(L"(no text)");
    EXPECT_EQ(copied, c.copied);
    EXPECT_EQ(copied, win32::wide(form::copiedText(c.box)));
    for (const std::wstring& line : c.held) EXPECT_TRUE(holdsLine(copied, line)) << line;
  }
}

// Two inputs of several that would write one new file, as the console takes
// them: the later is refused as a warning; an input that is another's new
// file is skipped with a note, uncounted, whether it is there yet or not.
struct ClashRow {
  const char* name;
  std::vector<std::wstring> files;  // a.snr and a.txt are there, a_rnm.snr not
  std::wstring summary;
  MessageIcon icon;
  std::size_t clashing;  // the file whose line in the details says why it did not run
  std::wstring before;   // that line: the file, ": ", before, a path, between, a path, after
  std::wstring between;
  std::wstring after;
  bool namesTheOutput;  // the first path is a_rnm.snr; else a.snr stands alone in it
};

const ClashRow kClashRows[] = {
    {"OtherExtensionSameOutput",
     {L"a.snr", L"a.txt"},
     L"ファイル 2 個のうち、1 個を書き出しました（警告 1 個、エラー 0 個）。",
     MessageIcon::Warning,
     1,
     L"新しいファイル「",
     L"」は「",
     L"」の新しいファイルと同じになるため、このファイルは処理しません。",
     true},
    {"OutputNamedBeforeItsMaker",
     {L"a_rnm.snr", L"a.snr"},
     L"ファイル 1 個のうち、1 個を書き出しました（警告 0 個、エラー 0 個）。",
     MessageIcon::Information,
     0,
     L"このファイルは「",
     L"",
     L"」の新しいファイルで置き換えられるため、処理しません。",
     false},
};

class SeveralFilesBox : public FormTest, public ::testing::WithParamInterface<ClashRow> {};

TEST_P(SeveralFilesBox, OneNewFileIsWrittenOnceAndTheDetailsSayWhy) {
  const ClashRow& row = GetParam();
  const std::filesystem::path a = sample(L"a.snr");
  const std::filesystem::path output = folder() / L"a_rnm.snr";
  // One event of its own: a run of it would leave a new file unlike a.snr's.
  windows_test::writeBytes(folder() / L"a.txt",
                           "ConditionalEvent {\r\n\tSolo {\r\n\t\tCondition {\r\n\t\t}\r\n"
                           "\t\tLogic {\r\n\t\t}\r\n\t}\r\n}\r\n");
  std::vector<std::filesystem::path> chosen;
  for (const std::wstring& name : row.files) chosen.push_back(folder() / name);
  form().chooseFiles(chosen);

  ModalAnswers answers;
  Expanded seen;
  answers.add(expandAndRead(seen, chosen[0].wstring() + L": "));
  clickButton(form::kCmdWrite);
  ASSERT_EQ(answers.boxes().size(), 1u);
  EXPECT_EQ(answers.boxes()[0].text, row.summary);
  EXPECT_EQ(answers.boxes()[0].icon, row.icon);
  const std::wstring why =
      chosen[row.clashing].wstring() + L": " + row.before +
      (row.namesTheOutput ? output.wstring() + row.between + a.wstring() : a.wstring()) + row.after;
  // What the details say of a.snr, as a person reads the sample's run.
  const std::vector<std::wstring> written = {
      a.wstring() + L": 条件イベントIDを整列させたファイルを生成しました。",
      L"新しいファイルは " + output.wstring() + L" です。",
      L"条件イベント 3 個を CE_0000〜CE_0002 に振り直しました（名前をそのまま残したサブルーチン 1 "
      L"個）。"};
  std::vector<std::wstring> lines;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    if (k > 0) lines.emplace_back();
    if (k == row.clashing) {
      lines.push_back(why);
    } else {
      lines.insert(lines.end(), written.begin(), written.end());
    }
  }
  EXPECT_EQ(linesOf(seen.text), lines);
  EXPECT_EQ(windows_test::readBytes(output), cliOutputFor(a, L"--start 0"))
      << "a_rnm.snr is a.snr's";
}

INSTANTIATE_TEST_SUITE_P(Rows, SeveralFilesBox, ::testing::ValuesIn(kClashRows), test::RowName());

}  // namespace
}  // namespace rumitaku::win32_test
