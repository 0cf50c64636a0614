// What a front end's window does for the boxes of a run, beyond a Notifier.
#pragma once

#include <string>
#include <string_view>

#include "renumber/run.h"

namespace rumitaku::form {

// One message box as the window shows it.
struct BoxMessage {
  std::u16string shown;    // broken into lines that each fit the box
  std::u16string whole;    // as the run wrote it: what Ctrl+C copies, above the details
  std::u16string details;  // shown only on asking; empty for a box without them
  MessageIcon icon = MessageIcon::None;
};

class MessageWindow : public Notifier {
 public:
  // Shows a modal box with one OK button; returns once it is closed.
  virtual void showBox(const BoxMessage& box) = 0;
  // Whether a line of a box's text fits its width without a break.
  virtual bool fitsMessageLine(std::u16string_view line) const = 0;
};

// What Ctrl+C puts on the clipboard for a box: its text, whole, then its
// details after an empty line. Line ends as the box's.
std::u16string copiedText(const BoxMessage& box);

// The first count lines of details and, when there are more, one line that
// says how many more Ctrl+C copies: for a box whose details do not scroll.
std::u16string firstLinesOf(std::u16string_view details, std::size_t count);

}  // namespace rumitaku::form
