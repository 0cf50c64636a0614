#include "window/win32/form1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "window/form/form_run.h"
#include "window/form/handed_files.h"
#include "window/form/message_lines.h"
#include "window/form/message_window.h"
#include "window/win32/early_input.h"
#include "window/win32/file_drop.h"
#include "window/win32/layout.h"
#include "window/win32/message_box.h"
#include "window/win32/message_font.h"
#include "window/win32/start_number_field.h"
#include "window/win32/wide.h"

namespace rumitaku::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"Rumitaku.Form1";
constexpr wchar_t kIconName[] = L"IDI_ICON1";
// A fixed single border with a system menu and a close box, nothing to resize,
// minimise or maximise.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWindowExStyle = 0;
constexpr int kFirstControlId = 100;

struct ControlClass {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ControlClass controlClass(form::ControlKind kind) {
  constexpr DWORD child = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case form::ControlKind::Label:
      return {L"STATIC", child | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case form::ControlKind::BorderedLabel:
      // Shows a long path with an ellipsis in its middle; the text stays whole.
      // SS_NOTIFY lets its tooltip see the mouse.
      return {
          L"STATIC",
          child | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE | SS_PATHELLIPSIS | SS_NOTIFY,
          WS_EX_CLIENTEDGE};
    case form::ControlKind::TextField:
      return {L"EDIT", child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case form::ControlKind::CheckBox:
      return {L"BUTTON", child | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case form::ControlKind::Button:
      return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
  }
  return {L"STATIC", child, 0};
}

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (::GetClassInfoExW(instance, kWindowClass, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = ::LoadIconW(instance, kIconName);
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);
}

}  // namespace

// kControls stands in tab order (form.h checks it), so the tab index places each.
int controlId(const form::Control& control) { return kFirstControlId + control.tabIndex; }

Form1::Form1(HINSTANCE instance, bool endsProgram)
    : instance_(instance), endsProgram_(endsProgram) {
  registerWindowClass(instance, &Form1::windowProc);
  // The size follows in onCreate, once the window's DPI is known.
  ::CreateWindowExW(kWindowExStyle, kWindowClass, wide(form::kCaption).c_str(), kWindowStyle,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                    instance, this);
}

Form1::~Form1() {
  if (hwnd_ != nullptr) {
    endsProgram_ = false;
    ::DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) ::DeleteObject(font_);
  if (bigIcon_ != nullptr) ::DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) ::DestroyIcon(smallIcon_);
}

HWND Form1::control(const form::Control& control) const {
  return ::GetDlgItem(hwnd_, controlId(control));
}

void Form1::show(int showCommand) {
  centreOnWorkArea(hwnd_);
  ::ShowWindow(hwnd_, showCommand);
  ::UpdateWindow(hwnd_);
  ::SetFocus(control(form::kTxtStartNo));
}

void Form1::chooseFile(const std::filesystem::path& path) { chooseFiles({path}); }

void Form1::chooseFiles(const std::vector<std::filesystem::path>& paths) {
  if (paths.empty()) return;
  dlgMain_.setFileName(paths.front().wstring());
  chosen_ = paths;
  showChosen();
}

// The path stays whole in the control, which shows its ends (SS_PATHELLIPSIS);
// how many more files follow stands after it, so it always shows.
void Form1::showChosen() {
  const std::u16string first = chosen_.empty() ? u"" : chosen_.front().u16string();
  ::SetWindowTextW(control(form::kLblFilePath),
                   wide(form::pathLine(first, chosen_.empty() ? 0 : chosen_.size() - 1)).c_str());
}

void Form1::dispatch(MSG& message) {
  if (ignoresKey(message)) return;
  if (hwnd_ != nullptr && ::IsDialogMessageW(hwnd_, &message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

// No button is the default or the cancel button: Enter and Esc never reach the
// dialog manager, which would press the focused button or send IDOK / IDCANCEL.
bool Form1::ignoresKey(const MSG& message) const {
  const bool key =
      message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
  if (!key || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE)) return false;
  return message.hwnd == hwnd_ || ::IsChild(hwnd_, message.hwnd);
}

LRESULT CALLBACK Form1::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // The Form1 comes as the creation parameter and is found again through the window.
    auto* created = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<Form1*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      return self->onCreate();
    case WM_COMMAND:
      return self->onCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_ACTIVATE:
      return self->onActivate(LOWORD(wParam) != WA_INACTIVE);
    case WM_DPICHANGED:
      return self->onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    case WM_DROPFILES:
      return self->onDropFiles(reinterpret_cast<HDROP>(wParam));
    case WM_NOTIFY:
      return self->onNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_SETCURSOR:
      if (self->onSetCursor()) return TRUE;
      break;
    case WM_DESTROY:
      return self->onDestroy();
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Form1::onCreate() {
  createControls();
  layout(::GetDpiForWindow(hwnd_), nullptr);
  // Explorer's drags come to the drop target, which can refuse what is no
  // scenario; WM_DROPFILES serves senders that only know the older protocol.
  // Without OLE on this thread (OleApartment) only WM_DROPFILES works.
  ::DragAcceptFiles(hwnd_, TRUE);
  dropTarget_ = new FileDropTarget(
      [this](const std::vector<std::filesystem::path>& paths) { chooseFiles(paths); },
      [this] { return takesDrops(); });
  if (FAILED(::RegisterDragDrop(hwnd_, dropTarget_))) {
    dropTarget_->Release();
    dropTarget_ = nullptr;
  }
  return 0;
}

// In tab-index order, so the dialog manager's Tab follows it; the labels take no focus.
void Form1::createControls() {
  for (const auto& control : form::kControls) {
    const ControlClass kind = controlClass(control.kind);
    ::CreateWindowExW(kind.exStyle, kind.className, wide(control.text).c_str(), kind.style, 0, 0, 0,
                      0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(control))),
                      instance_, nullptr);
  }
  makeStartNumberField(control(form::kTxtStartNo));
  createPathTip();
}

// The whole path over lblFilePath, which may show only its ends; the text is
// asked for when the tip shows (onNotify), so it follows every choice.
void Form1::createPathTip() {
  pathTip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_,
                               nullptr, instance_, nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(control(form::kLblFilePath));
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  ::SendMessageW(pathTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Every rectangle and the font from their 96-DPI values; the window keeps its
// place unless origin gives a new one.
void Form1::layout(UINT dpi, const POINT* origin) {
  const HFONT oldFont = font_;
  font_ = createFormFont(dpi);
  for (const auto& placed : form::kControls) {
    const RECT rect = scaledRect(placed.rect, dpi);
    const HWND child = control(placed);
    ::SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  const SIZE client = scaledSize(form::kClientSize, dpi);
  RECT frame{0, 0, client.cx, client.cy};
  ::AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, dpi);
  const UINT move = origin == nullptr ? SWP_NOMOVE : 0;
  ::SetWindowPos(hwnd_, nullptr, origin == nullptr ? 0 : origin->x,
                 origin == nullptr ? 0 : origin->y, frame.right - frame.left,
                 frame.bottom - frame.top, move | SWP_NOZORDER | SWP_NOACTIVATE);
  if (oldFont != nullptr) ::DeleteObject(oldFont);
  // Any width makes the tip take the line breaks of a long path.
  ::SendMessageW(pathTip_, TTM_SETMAXTIPWIDTH, 0, client.cx);

  const HICON oldBig = bigIcon_;
  const HICON oldSmall = smallIcon_;
  auto icon = [&](int widthMetric, int heightMetric) {
    return static_cast<HICON>(::LoadImageW(instance_, kIconName, IMAGE_ICON,
                                           ::GetSystemMetricsForDpi(widthMetric, dpi),
                                           ::GetSystemMetricsForDpi(heightMetric, dpi), 0));
  };
  bigIcon_ = icon(SM_CXICON, SM_CYICON);
  smallIcon_ = icon(SM_CXSMICON, SM_CYSMICON);
  ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  if (oldBig != nullptr) ::DestroyIcon(oldBig);
  if (oldSmall != nullptr) ::DestroyIcon(oldSmall);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

// Only the form's buttons command anything; IDOK and IDCANCEL, which the dialog
// manager may still send, are not among them.
LRESULT Form1::onCommand(int id, int code) {
  if (code != BN_CLICKED) return 0;
  if (id == controlId(form::kCmdBrowse)) {
    cmdBrowse_Click();
  } else if (id == controlId(form::kCmdWrite)) {
    cmdWrite_Click();
  } else if (id == controlId(form::kCmdClose)) {
    cmdClose_Click();
  }
  return 0;
}

// As a dialog does: the control that had the focus gets it back when the window
// is active again (after a message box, the file dialog or another program).
LRESULT Form1::onActivate(bool active) {
  if (!active) {
    const HWND focus = ::GetFocus();
    if (focus != nullptr && ::IsChild(hwnd_, focus)) focusBeforeDeactivation_ = focus;
    return 0;
  }
  const HWND focus = focusBeforeDeactivation_ != nullptr && ::IsWindow(focusBeforeDeactivation_)
                         ? focusBeforeDeactivation_
                         : control(form::kTxtStartNo);
  ::SetFocus(focus);
  return 0;
}

LRESULT Form1::onDpiChanged(UINT dpi, const RECT& suggested) {
  const POINT origin{suggested.left, suggested.top};
  layout(dpi, &origin);
  return 0;
}

LRESULT Form1::onDropFiles(HDROP drop) {
  const std::vector<std::filesystem::path> paths = droppedPaths(drop);
  ::DragFinish(drop);
  if (!takesDrops()) return 0;
  chooseFiles(form::droppableScenarios(paths));
  return 0;
}

// Not while a run works, nor while one of its boxes or the file dialog is open
// (they disable the form): the box would name another file than the field.
bool Form1::takesDrops() const { return !busy_ && ::IsWindowEnabled(hwnd_); }

LRESULT Form1::onNotify(NMHDR& header) {
  if (header.code != TTN_GETDISPINFOW || header.hwndFrom != pathTip_) return 0;
  // The tip's request is an NMTTDISPINFOW, whose first member is this header.
  auto& request = *reinterpret_cast<NMTTDISPINFOW*>(&header);
  pathTipText_ = wide(form::brokenAtPathSeparators(utf16(windowText(control(form::kLblFilePath)))));
  request.lpszText = pathTipText_.data();
  return 0;
}

// The hourglass over every part of the window while a run works.
bool Form1::onSetCursor() {
  if (!busy_) return false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  return true;
}

LRESULT Form1::onDestroy() {
  if (dropTarget_ != nullptr) {
    ::RevokeDragDrop(hwnd_);
    dropTarget_->Release();
    dropTarget_ = nullptr;
  }
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  if (endsProgram_) ::PostQuitMessage(0);
  return 0;
}

void Form1::cmdBrowse_Click() {
  if (const auto chosen = dlgMain_.showOpen(hwnd_)) {
    chosen_ = {*chosen};
    showChosen();
  }
}

void Form1::cmdWrite_Click() {
  std::vector<std::u16string> later;
  for (std::size_t i = 1; i < chosen_.size(); ++i) later.push_back(chosen_[i].u16string());
  form::startRun({.startNumberText = utf16(windowText(control(form::kTxtStartNo))),
                  .filePath = chosen_.empty() ? u"" : chosen_.front().u16string(),
                  .replaceSubroutines =
                      ::SendMessageW(control(form::kChkSub), BM_GETCHECK, 0, 0) == BST_CHECKED,
                  .laterPaths = std::move(later)},
                 *this);
}

void Form1::cmdClose_Click() { ::DestroyWindow(hwnd_); }

void Form1::showMessage(const std::u16string& text, MessageIcon icon) {
  showBox({.shown = text, .whole = text, .details = {}, .icon = icon});
}

void Form1::showBox(const form::BoxMessage& message) {
  const EarlyInputDropper early;
  showMessageBox(hwnd_, message);
}

// In the font that boxes write their text in, at the window's DPI.
bool Form1::fitsMessageLine(std::u16string_view line) const {
  const MessageFont font(hwnd_);
  if (!font.valid()) return true;
  return font.width(wide(line)) <= ::MulDiv(form::kMessageTextWidth, font.dpi(), 96);
}

void Form1::setBusy(bool on) {
  busy_ = on;
  ::SetCursor(::LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

}  // namespace rumitaku::win32
