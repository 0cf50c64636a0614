// What the start button does, the same in every front end.
#pragma once

#include <string>
#include <vector>

#include "renumber/run.h"
#include "window/form/message_window.h"

namespace rumitaku::form {

// What the form's controls hold when the start button is pressed.
struct FormInputs {
  std::u16string startNumberText;               // txtStartNo
  std::u16string filePath;                      // lblFilePath: the first file chosen
  bool replaceSubroutines = false;              // chkSub
  std::vector<std::u16string> laterPaths = {};  // the files handed over with it, in order
};

// Runs the renumbering with the window as its Notifier; the run owns the busy
// state and turns it off on every way out. No failure escapes into the toolkit.
// With later paths, each file is run in turn with the same inputs and one box
// sums them up (severalFilesSummary), its details giving each file's outcome;
// the result is the worst of theirs.
RunOutcome startRun(const FormInputs& inputs, MessageWindow& window);

}  // namespace rumitaku::form
