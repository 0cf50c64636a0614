// What the start button does, the same in every front end.
#pragma once

#include <string>

#include "renumber/run.h"
#include "window/form/message_window.h"

namespace rumitaku::form {

// What the form's controls hold when the start button is pressed.
struct FormInputs {
  std::u16string startNumberText;   // txtStartNo
  std::u16string filePath;          // lblFilePath
  bool replaceSubroutines = false;  // chkSub
};

// Runs the renumbering with the window as its Notifier; the run owns the busy
// state and turns it off on every way out. No failure escapes into the toolkit.
RunOutcome startRun(const FormInputs& inputs, MessageWindow& window);

}  // namespace rumitaku::form
