#include "window/win32/start_number_field.h"

#include <commctrl.h>

#include "window/form/form.h"

namespace rumitaku::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

LRESULT CALLBACK fieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // The click that gives the focus would place the caret and undo the
      // selection; it only gives the focus. Later clicks edit as usual.
      if (::GetFocus() != edit) {
        ::SetFocus(edit);
        return 0;
      }
      break;
    case WM_SETFOCUS: {
      const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
      ::SendMessageW(edit, EM_SETSEL, 0, -1);
      return result;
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
  ::SetWindowSubclass(edit, &fieldProc, kSubclassId, 0);
}

}  // namespace rumitaku::win32
