#include "window/win32/message_box.h"

#include <algorithm>
#include <cstring>

#include "window/form/form.h"
#include "window/form/message_lines.h"
#include "window/win32/message_font.h"
#include "window/win32/wide.h"

namespace rumitaku::win32 {
namespace {

// Pixels at 96 DPI beside the text in a task dialog: its icon's column and margins.
constexpr int kIconColumn = 100;

UINT iconFlags(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return MB_ICONEXCLAMATION;
    case MessageIcon::Information:
      return MB_ICONINFORMATION;
    case MessageIcon::None:
      break;
  }
  return 0;
}

PCWSTR taskDialogIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return TD_WARNING_ICON;
    case MessageIcon::Information:
      return TD_INFORMATION_ICON;
    case MessageIcon::None:
      break;
  }
  return nullptr;
}

// The box grows downwards as its details show: moved up as far as it takes
// to stay within its screen's work area, its top kept on it.
HRESULT CALLBACK keepOnScreen(HWND box, UINT notification, WPARAM, LPARAM, LONG_PTR) {
  if (notification != TDN_EXPANDO_BUTTON_CLICKED) return S_OK;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT frame{};
  if (!::GetWindowRect(box, &frame) ||
      !::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return S_OK;
  }
  const LONG over = frame.bottom - monitor.rcWork.bottom;
  const LONG room = frame.top - monitor.rcWork.top;
  if (over > 0 && room > 0) {
    ::SetWindowPos(box, nullptr, frame.left, frame.top - std::min(over, room), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return S_OK;
}

// The box's native copy takes only what it shows (the first rows of its
// details): while a box is open, Ctrl+C in it puts the whole text on the
// clipboard instead. Both boxes' modal loops hand each message here first.
class CopyKey {
 public:
  explicit CopyKey(const std::wstring& text)
      : text_(text),
        outer_(current),
        hook_(::SetWindowsHookExW(WH_MSGFILTER, &onMessage, nullptr, ::GetCurrentThreadId())) {
    current = this;
  }
  ~CopyKey() {
    if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
    current = outer_;
  }
  CopyKey(const CopyKey&) = delete;
  CopyKey& operator=(const CopyKey&) = delete;

 private:
  static LRESULT CALLBACK onMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && current != nullptr && isCopyKey(*message)) {
      current->copy(::GetAncestor(message->hwnd, GA_ROOT));
      return TRUE;  // swallowed, so the box's own copy never runs
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static bool isCopyKey(const MSG& message) {
    return message.message == WM_KEYDOWN && message.wParam == 'C' &&
           ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0;
  }

  void copy(HWND box) const {
    if (!::OpenClipboard(box)) return;
    ::EmptyClipboard();
    const std::size_t size = (text_.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    void* const bytes = memory == nullptr ? nullptr : ::GlobalLock(memory);
    if (bytes != nullptr) {
      std::memcpy(bytes, text_.c_str(), size);
      ::GlobalUnlock(memory);
    }
    // The clipboard owns the memory once it has taken it.
    if (memory != nullptr &&
        (bytes == nullptr || ::SetClipboardData(CF_UNICODETEXT, memory) == nullptr)) {
      ::GlobalFree(memory);
    }
    ::CloseClipboard();
  }

  // One box at a time on a thread; a box opened over another restores it.
  static thread_local CopyKey* current;

  const std::wstring& text_;
  CopyKey* outer_;
  HHOOK hook_;
};

thread_local CopyKey* CopyKey::current = nullptr;

// False where comctl32 has no task dialog (before version 6).
bool showTaskDialog(const TASKDIALOGCONFIG& config) {
  using TaskDialogIndirectCall = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  const HMODULE controls = ::GetModuleHandleW(L"comctl32.dll");
  const FARPROC found =
      controls == nullptr ? nullptr : ::GetProcAddress(controls, "TaskDialogIndirect");
  // Through a function type of no parameters, which any function pointer may pass.
  const auto call = reinterpret_cast<TaskDialogIndirectCall>(reinterpret_cast<void (*)()>(found));
  if (call == nullptr) return false;
  return SUCCEEDED(call(&config, nullptr, nullptr, nullptr));
}

}  // namespace

std::size_t detailRowsFor(HWND owner, std::size_t textLines) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  const MessageFont font(owner);
  if (!font.valid() ||
      !::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return kDetailRows;
  }
  const int row = std::max(1, font.lineHeight());
  // What the box holds besides its details, at 96 DPI beside the text's lines:
  // the caption and frame, the margins, the expander's row and the OK button's.
  const int besides = ::MulDiv(220, font.dpi(), 96) + static_cast<int>(textLines) * row;
  const int room = (monitor.rcWork.bottom - monitor.rcWork.top - besides) / row;
  return static_cast<std::size_t>(std::clamp(room, 1, static_cast<int>(kDetailRows)));
}

BoxTexts boxTexts(const form::BoxMessage& message, std::size_t rows) {
  BoxTexts texts{.title = wide(form::kAppTitle),
                 .content = wide(message.shown),
                 .expanded = wide(form::firstLinesOf(message.details, rows)),
                 .classic = {},
                 .showDetails = wide(form::kShowDetails),
                 .hideDetails = wide(form::kHideDetails)};
  texts.classic =
      texts.expanded.empty() ? texts.content : texts.content + L"\r\n\r\n" + texts.expanded;
  return texts;
}

TASKDIALOGCONFIG taskDialogConfig(HWND owner, const BoxTexts& texts, MessageIcon icon) {
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = texts.title.c_str();
  config.pszMainIcon = taskDialogIcon(icon);
  config.pszContent = texts.content.c_str();
  config.pszExpandedInformation = texts.expanded.empty() ? nullptr : texts.expanded.c_str();
  config.pszExpandedControlText = texts.hideDetails.c_str();
  config.pszCollapsedControlText = texts.showDetails.c_str();
  config.pfCallback = keepOnScreen;
  // In dialog units of the message font, which the box writes in: the text's
  // width, as fitsMessageLine measures it, and the icon's column and margins.
  // A guess of their size in pixels would make the box break a line again.
  // Without the font's metrics, a unit of about 1.75 pixels is the guess left.
  const MessageFont font(owner);
  const int pixels = ::MulDiv(form::kMessageTextWidth + kIconColumn, font.dpi(), 96);
  config.cxWidth = font.valid()
                       ? static_cast<UINT>((pixels * 4 + font.baseUnit() - 1) / font.baseUnit())
                       : static_cast<UINT>((form::kMessageTextWidth + kIconColumn) * 4 / 7);
  return config;
}

void showMessageBox(HWND owner, const form::BoxMessage& message) {
  const auto lines =
      static_cast<std::size_t>(std::count(message.shown.begin(), message.shown.end(), u'\n')) + 1;
  const BoxTexts texts = boxTexts(message, detailRowsFor(owner, lines));
  const std::wstring copied = wide(form::copiedText(message));
  const CopyKey copyKey(copied);
  // Every box where there is a task dialog: the classic box gives its text a
  // width of its own, narrower than the lines were broken for.
  if (showTaskDialog(taskDialogConfig(owner, texts, message.icon))) return;
  ::MessageBoxW(owner, texts.classic.c_str(), texts.title.c_str(), MB_OK | iconFlags(message.icon));
}

}  // namespace rumitaku::win32
