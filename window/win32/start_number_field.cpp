#include "window/win32/start_number_field.h"

#include <commctrl.h>
#include <imm.h>

#include <string>

#include "window/form/form.h"
#include "window/form/start_number_input.h"
#include "window/win32/wide.h"

namespace rumitaku::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;
// The subclass's reference data: 1 from a focus gain until the first click or
// key, during which a click selects the whole text instead of placing the caret.
constexpr DWORD_PTR kSelectOnClick = 1;

LRESULT CALLBACK fieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR state);

void setState(HWND edit, DWORD_PTR state) {
  ::SetWindowSubclass(edit, &fieldProc, kSubclassId, state);
}

std::wstring clipboardText(HWND owner) {
  std::wstring text;
  if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(owner)) return text;
  if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

// A typed or committed character as the field takes it; 0 when it takes none.
// The edit's own control keys (Backspace, Ctrl+A, C, V, X, Z) pass as they are.
WPARAM takenCharacter(WPARAM typed) {
  if (typed < 0x20) return typed;
  const std::u16string taken =
      form::startNumberInput(std::u16string(1, static_cast<char16_t>(typed)));
  return taken.empty() ? 0 : taken[0];
}

LRESULT CALLBACK fieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR state) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // The click that gives the focus, or the first one after the program
      // gave it, would place the caret and undo the selection.
      if (::GetFocus() != edit || state == kSelectOnClick) {
        if (::GetFocus() != edit) ::SetFocus(edit);
        setState(edit, 0);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        return 0;
      }
      break;
    case WM_SETFOCUS: {
      const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
      ::SendMessageW(edit, EM_SETSEL, 0, -1);
      setState(edit, kSelectOnClick);
      return result;
    }
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
      setState(edit, 0);
      break;
    case WM_CHAR:
    case WM_IME_CHAR: {
      const WPARAM taken = takenCharacter(wParam);
      if (taken == 0) return 0;
      return ::DefSubclassProc(edit, message, taken, lParam);
    }
    case WM_PASTE: {
      // Made plain before the length limit cuts it.
      const std::u16string taken = form::startNumberInput(utf16(clipboardText(edit)));
      ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(taken).c_str()));
      return 0;
    }
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(edit, &fieldProc, kSubclassId);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void makeStartNumberField(HWND edit) {
  ::SendMessageW(edit, EM_LIMITTEXT, form::kStartNoMaxLength, 0);
  // No input-method context: what the keyboard types are plain characters.
  ::ImmAssociateContextEx(edit, nullptr, 0);
  setState(edit, 0);
}

}  // namespace rumitaku::win32
