// Keys and clicks a person gave before a message box was on the screen (while
// a run worked) were meant for the form: the box must not take a Space or
// Enter among them as its answer the moment it shows.
#pragma once

#include <windows.h>

namespace rumitaku::win32 {

// While it lives, this thread drops every key and mouse button message that
// was made before the next window it activates (the box) became active.
class EarlyInputDropper {
 public:
  EarlyInputDropper();
  ~EarlyInputDropper();
  EarlyInputDropper(const EarlyInputDropper&) = delete;
  EarlyInputDropper& operator=(const EarlyInputDropper&) = delete;

 private:
  HHOOK messages_;
  HHOOK activations_;
};

}  // namespace rumitaku::win32
