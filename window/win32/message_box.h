// The window's boxes in Win32: each is a task dialog as wide as the lines it was
// given, whose expandable area holds the first rows of its details; where there
// is no task dialog, the classic message box shows those rows under its text.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstddef>
#include <string>

#include "window/form/message_window.h"

namespace rumitaku::win32 {

// The most rows of details a box shows; neither box scrolls them. Fewer show
// where the box would not fit its screen's work area (detailRowsFor).
inline constexpr std::size_t kDetailRows = 30;

// The rows of details that a box over owner shows within the work area of
// owner's screen, its text taking textLines lines: at least one, at most kDetailRows.
std::size_t detailRowsFor(HWND owner, std::size_t textLines);

// The texts of one box, as the task dialog and the classic box take them.
struct BoxTexts {
  std::wstring title;
  std::wstring content;      // the box's lines, broken as they fit
  std::wstring expanded;     // the first rows of details, or empty for a box without them
  std::wstring classic;      // the classic box's text: the lines, then the same rows
  std::wstring showDetails;  // the expander's texts, collapsed and expanded
  std::wstring hideDetails;
};

BoxTexts boxTexts(const form::BoxMessage& message, std::size_t rows = kDetailRows);

// A task dialog with one OK button over owner, its details (if any) collapsed
// under Japanese expander texts, kept on the screen as they open. It points into
// texts, which must outlive it.
TASKDIALOGCONFIG taskDialogConfig(HWND owner, const BoxTexts& texts, MessageIcon icon);

// Shows the box, modal to owner; returns once it is closed. Ctrl+C in it
// copies its whole text, details included (form::copiedText).
void showMessageBox(HWND owner, const form::BoxMessage& message);

}  // namespace rumitaku::win32
