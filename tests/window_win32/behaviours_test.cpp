// The behaviours both windows share, run on the Win32 window: Win32's driver.
#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/row_name.h"
#include "tests/window_form/behaviours.h"
#include "tests/window_win32/support.h"
#include "window/win32/wide.h"

namespace rumitaku::win32_test {
namespace {

namespace table = window_test;

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new icon. Until it has a case, it comes out as None.
table::BoxIcon iconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return table::BoxIcon::Warning;
    case MessageIcon::Information:
      return table::BoxIcon::Information;
    case MessageIcon::None:
      break;
  }
  return table::BoxIcon::None;
}

void setClipboard(HWND owner, std::wstring_view text) {
  // An ASSERT returns from the enclosing function only and needs that function to be void, which
  // is why this helper returns nothing.
  ASSERT_TRUE(::OpenClipboard(owner));
  ::EmptyClipboard();
  // One more character than the text, for the terminator that CF_UNICODETEXT requires: "0012"
  // takes five, ten bytes with Windows' two-byte wchar_t. The block must be movable for the
  // clipboard, which owns it once SetClipboardData succeeds, so it is not freed here.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  auto* chars = static_cast<wchar_t*>(::GlobalLock(memory));
  std::memcpy(chars, text.data(), text.size() * sizeof(wchar_t));
  chars[text.size()] = L'\0';
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
}

// The Shift key held in this thread's key state while it lives, as the dialog
// manager reads it for Shift+Tab; posted keys do not change that state.
class ShiftHeld {
 public:
  ShiftHeld() {
    ::GetKeyboardState(before_);
    BYTE held[256];
    std::memcpy(held, before_, sizeof held);
    // The high bit marks a key as down. Both the general and the left Shift are set, as they would
    // be with the real key held.
    held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
    ::SetKeyboardState(held);
  }
  ~ShiftHeld() { ::SetKeyboardState(before_); }
  // A copy would write the saved state back a second time, at the end of its own life.
  ShiftHeld(const ShiftHeld&) = delete;
  ShiftHeld& operator=(const ShiftHeld&) = delete;

 private:
  BYTE before_[256] = {};
};

// A behaviour sees only the Driver's calls; FormTest supplies the real window and the folder
// behind them. The actions that send or post messages here pump the form before they return, so
// that a reading made next sees the result. The boxes and dialogs that open meanwhile are met by
// answers_, which also keeps what they showed.
class SharedBehaviour : public FormTest,
                        public table::Driver,
                        public ::testing::WithParamInterface<table::Behaviour> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // The optional ties the answers to the form's life: they start once the form is set up and end
    // before it is torn down.
    answers_.emplace();
  }
  void TearDown() override {
    answers_.reset();
    FormTest::TearDown();
  }

  std::filesystem::path folder() const override { return FormTest::folder(); }

  // Declaring type in this class hides FormTest's own, so the wide overload is brought back here.
  // The UTF-16 ones convert and end up in it.
  void type(std::wstring_view text) { FormTest::type(text); }
  void type(std::u16string_view text) override { type(win32::wide(text)); }
  // An input method's result reaches the edit as characters, as typing does.
  void commit(std::u16string_view text) override { type(win32::wide(text)); }
  void paste(std::u16string_view text) override {
    // The clipboard is the system's, so its former content is lost. The paste goes to whichever
    // control has the focus, so the field must be focused first.
    setClipboard(form().hwnd(), win32::wide(text));
    ::SendMessageW(::GetFocus(), WM_PASTE, 0, 0);
    pumpForm();
  }
  void press(table::Key key) override {
    switch (key) {
      case table::Key::Tab:
        return pressKey(VK_TAB);
      case table::Key::BackTab: {
        // The guard lives until pressKey has returned, so Shift still counts as held while the Tab
        // is handled.
        const ShiftHeld shift;
        return pressKey(VK_TAB);
      }
      case table::Key::Return:
        return pressWithCharacter(VK_RETURN, 1);
      case table::Key::KeypadEnter:
        // Both Enter keys send VK_RETURN and differ only in bit 24 of the flags. The 1 is the
        // repeat count.
        return pressWithCharacter(VK_RETURN, 1 | (1 << 24));  // the extended key
      case table::Key::Escape:
        return pressWithCharacter(VK_ESCAPE, 1);
      case table::Key::Space:
        return pressKey(VK_SPACE);
    }
  }
  void click(std::string_view name, table::Spot spot) override {
    const HWND window = find(name);
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    // For an edit the place of the click matters, as it sets the caret, so it gets real mouse
    // messages. Other controls take BM_CLICK, which needs no position.
    if (_wcsicmp(className, L"Edit") != 0) {
      ::SendMessageW(window, BM_CLICK, 0, 0);
      pumpForm();
      return;
    }
    RECT client{};
    ::GetClientRect(window, &client);
    // Three pixels in from the left or the right edge: in a client area 29 wide, x is 3 or 26.
    const int x = spot == table::Spot::FirstCharacter ? 3 : client.right - 3;
    const int y = client.bottom / 2;
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pumpForm();
  }
  std::optional<table::DialogSeen> browse(const table::DialogAnswer& answer) override {
    std::optional<table::DialogSeen> seen;
    const std::size_t boxesBefore = answers_->boxes().size();
    // The answer is queued before the click, since the dialog is modal and must be answered while
    // the click is still being handled. The dialog is read first, before the answer changes its
    // fields or closes it.
    answers_->add([&, answer](HWND dialog) {
      seen = read(dialog);
      answerDialog(dialog, answer);
    });
    clickButton(form::kCmdBrowse);
    // The dialog's own boxes are no run's.
    const std::size_t own = answers_->boxes().size() - boxesBefore;
    EXPECT_EQ(own, answer.kind == table::DialogAnswer::Kind::ChooseMissing ? 1u : 0u)
        << "boxes of the file dialog";
    // Kept by index so that boxes() can leave them out: with two boxes before and three after,
    // index 2 is the dialog's.
    for (std::size_t i = boxesBefore; i < answers_->boxes().size(); ++i) dialogBoxes_.push_back(i);
    return seen;
  }
  void choose(const std::filesystem::path& path) override { form().chooseFile(path); }
  void start() override { clickButton(form::kCmdWrite); }

  std::u16string caption() override { return win32::utf16(textOf(form().hwnd())); }
  table::Rect clientArea() override {
    RECT client{};
    ::GetClientRect(form().hwnd(), &client);
    return {client.left, client.top, client.right - client.left, client.bottom - client.top};
  }
  table::Rect place(std::string_view name) override {
    const RECT at = rectInParent(find(name));
    return {at.left, at.top, at.right - at.left, at.bottom - at.top};
  }
  // MulDiv rounds to the nearest pixel, halves upwards: 18 at 120 DPI is 22.5 and gives 23.
  int scaled(int pixels96) override { return ::MulDiv(pixels96, static_cast<int>(dpi()), 96); }
  std::u16string text(std::string_view name) override { return win32::utf16(textOf(find(name))); }
  std::u16string selectedText(std::string_view name) override {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(find(name), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    const std::u16string whole = text(name);
    // The end is one past the last selected character, so 0 and 4 take all of "0000". Equal ends
    // mean a bare caret and give an empty text.
    return start >= end || end > whole.size() ? std::u16string() : whole.substr(start, end - start);
  }
  bool hasCaret(std::string_view name) override {
    DWORD start = 0;
    // Starting at 1 keeps the two ends unequal if the message leaves them unset, so that this does
    // not pass for a caret.
    DWORD end = 1;
    const HWND edit = find(name);
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return ::GetFocus() == edit && start == end;
  }
  bool checked(std::string_view name) override {
    return ::SendMessageW(find(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  std::string focused() override {
    const HWND focus = ::GetFocus();
    for (const form::Control& each : form::kControls) {
      // The null check keeps a missing focus from matching a control whose handle is null.
      if (focus != nullptr && control(each) == focus) return std::string(each.name);
    }
    return {};
  }
  std::u16string pathShown() override { return win32::utf16(labelText()); }
  bool windowOpen() override {
    return ::IsWindow(form().hwnd()) && ::IsWindowVisible(form().hwnd());
  }
  // Handles can be compared because system cursors are shared: loading the same one again gives
  // the same handle.
  bool busyCursor() override { return ::GetCursor() == ::LoadCursorW(nullptr, IDC_WAIT); }
  int modalsOpened() override { return answers_->dialogsSeen(); }
  // The task dialog's details are read by the message box tests, not here.
  std::vector<table::BoxSeen> boxes() override {
    std::vector<table::BoxSeen> seen;
    for (std::size_t i = 0; i < answers_->boxes().size(); ++i) {
      if (std::find(dialogBoxes_.begin(), dialogBoxes_.end(), i) != dialogBoxes_.end()) continue;
      const ShownBox& box = answers_->boxes()[i];
      std::wstring text = box.text;
      // Only the carriage return is erased, so "a\r\nb" becomes "a\nb". Each pass removes one,
      // which ends the loop.
      for (std::size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;) text.erase(at, 1);
      seen.push_back({.title = win32::utf16(box.title),
                      .text = win32::utf16(text),
                      .icon = iconOf(box.icon),
                      .busyCursor = box.waitCursor,
                      .onScreen = box.onScreen,
                      .details = std::nullopt});
    }
    return seen;
  }

 private:
  HWND find(std::string_view name) const {
    for (const form::Control& each : form::kControls) {
      if (each.name == name) return control(each);
    }
    // This failure does not stop the test; the caller goes on with a null handle.
    ADD_FAILURE() << "no control " << name;
    return nullptr;
  }

  // Return and Esc as the keyboard sends them: the key, its character, its release.
  void pressWithCharacter(WPARAM key, LPARAM flags) {
    // The focus is read once, before pumping, so that all three messages reach the same control
    // even if the key moves the focus. One value serves as key and character because VK_RETURN and
    // VK_ESCAPE equal their control characters, 13 and 27.
    const HWND focus = ::GetFocus();
    ::PostMessageW(focus, WM_KEYDOWN, key, flags);
    ::PostMessageW(focus, WM_CHAR, key, flags);
    ::PostMessageW(focus, WM_KEYUP, key, flags | static_cast<LPARAM>(0xC0000000u));
    pumpForm();
  }

  static table::DialogSeen read(HWND dialog) {
    table::DialogSeen seen{.title = win32::utf16(textOf(dialog)), .filters = {}, .offered = {}};
    const HWND list = filterList(dialog);
    const auto count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
    // The comparison is signed so that CB_ERR, which is -1, gives no rounds at all.
    for (WPARAM i = 0; static_cast<LRESULT>(i) < count; ++i) {
      // The length leaves out the terminator. CB_GETLBTEXT writes one too, and it falls on the
      // string's own.
      std::wstring filter(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXTLEN, i, 0)),
                          L'\0');
      ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(filter.data()));
      seen.filters.push_back(win32::utf16(filter));
    }
    seen.offered = std::filesystem::path(textOf(fileNameField(dialog)));
    return seen;
  }

  void answerDialog(HWND dialog, const table::DialogAnswer& answer) {
    switch (answer.kind) {
      case table::DialogAnswer::Kind::Choose:
        return chooseInDialog(dialog, answer.path);
      case table::DialogAnswer::Kind::ChooseMissing:
        // The dialog says the file is not there and stays open, to be cancelled.
        answers_->add([](HWND box) {
          ::PostMessageW(box, WM_COMMAND, IDOK, 0);
          // The box's owner is the file dialog. IDOK is only posted, so the box still exists here
          // and can be asked for it.
          cancelDialog(::GetWindow(box, GW_OWNER));
        });
        return chooseInDialog(dialog, answer.path);
      case table::DialogAnswer::Kind::Cancel:
        return cancelDialog(dialog);
      case table::DialogAnswer::Kind::AcceptOffered:
        return acceptDialog(dialog);
    }
  }

  std::optional<ModalAnswers> answers_;
  std::vector<std::size_t> dialogBoxes_;  // the file dialog's own, by their place in boxes()
};

TEST_P(SharedBehaviour, AsOnTheForm) { table::runBehaviour(*this, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Win32, SharedBehaviour, ::testing::ValuesIn(table::behaviours()),
                         rumitaku::test::RowName{});

}  // namespace
}  // namespace rumitaku::win32_test
