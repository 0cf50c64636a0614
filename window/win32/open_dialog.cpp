#include "window/win32/open_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include "window/win32/layout.h"
#include "window/win32/wide.h"

namespace rumitaku::win32 {
namespace {

constexpr UINT kResizeMessage = WM_APP + 1;

// Room for a path of any length Windows can name (\\?\ paths included).
constexpr std::size_t kFileBufferLength = 32768;

// "description\0pattern\0\0", the double-NUL list the dialog reads.
std::wstring filterList() {
  std::wstring list = wide(form::kDialogFilterName);
  list.push_back(L'\0');
  list += wide(form::kDialogFilterPattern);
  list.push_back(L'\0');
  return list;  // c_str() adds the final NUL
}

}  // namespace

std::optional<std::wstring> OpenDialog::showOpen(HWND owner) {
  std::wstring buffer = fileName_;
  buffer.resize(kFileBufferLength, L'\0');
  const std::wstring filter = filterList();
  const std::wstring title = wide(form::kDialogTitle);

  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = filter.c_str();
  request.lpstrFile = buffer.data();
  request.nMaxFile = static_cast<DWORD>(buffer.size());
  request.lpstrTitle = title.c_str();
  // The file and its folder must exist; the read-only box stays as it is. The
  // hook only gives the dialog its size and notes the size it is left at.
  request.Flags =
      OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLEHOOK;
  request.lpfnHook = &OpenDialog::hook;
  request.lCustData = reinterpret_cast<LPARAM>(this);

  // A cancel and a failure of the dialog both return FALSE; neither changes the choice.
  if (!::GetOpenFileNameW(&request)) return std::nullopt;
  fileName_ = buffer.c_str();
  return fileName_;
}

// The hook runs in the dialog's child window; the dialog itself is its parent.
UINT_PTR CALLBACK OpenDialog::hook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* request = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    ::SetWindowLongPtrW(child, GWLP_USERDATA, request->lCustData);
    return 0;
  }
  auto* self = reinterpret_cast<OpenDialog*>(::GetWindowLongPtrW(child, GWLP_USERDATA));
  if (self == nullptr) return 0;
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
    // Sized once the dialog has laid itself out, so that its list grows with it.
    ::PostMessageW(child, kResizeMessage, 0, 0);
  } else if (message == kResizeMessage) {
    self->onInitDone(::GetParent(child));
  } else if (message == WM_DESTROY) {
    self->onClosing(::GetParent(child));
  }
  return 0;
}

void OpenDialog::onInitDone(HWND dialog) {
  const UINT dpi = ::GetDpiForWindow(dialog);
  SIZE size = dpi == sizeDpi_ ? sizePixels_ : scaledSize(size_, dpi);
  // Never larger than the screen it opens on.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoW(::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor)) {
    size.cx = std::min(size.cx, monitor.rcWork.right - monitor.rcWork.left);
    size.cy = std::min(size.cy, monitor.rcWork.bottom - monitor.rcWork.top);
  }
  ::SetWindowPos(dialog, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OpenDialog::onClosing(HWND dialog) {
  RECT rect{};
  if (!::GetWindowRect(dialog, &rect)) return;
  const UINT dpi = ::GetDpiForWindow(dialog);
  if (dpi == 0) return;
  sizeDpi_ = dpi;
  sizePixels_ = {rect.right - rect.left, rect.bottom - rect.top};
  size_ = {::MulDiv(sizePixels_.cx, static_cast<int>(kBaseDpi), static_cast<int>(dpi)),
           ::MulDiv(sizePixels_.cy, static_cast<int>(kBaseDpi), static_cast<int>(dpi))};
}

}  // namespace rumitaku::win32
