// What a run says, as the window's message boxes show it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renumber/run.h"
#include "window/form/message_window.h"

namespace rumitaku::form {

// Stands between a run and the window: the box of a run that wrote its file
// gets the count line under its two lines, and the details; every box has its lines
// broken where they do not fit, never inside one of paths but at a separator.
// Everything else reaches the window unchanged.
class RunMessages final : public Notifier {
 public:
  explicit RunMessages(MessageWindow& window, std::vector<std::u16string> paths = {})
      : window_(window), paths_(std::move(paths)) {}

  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  void showReport(const RunReport& report) override;
  // A box of the window's own, its lines broken as a run's are.
  void show(const std::u16string& text, std::u16string details, MessageIcon icon);

 private:
  MessageWindow& window_;
  std::vector<std::u16string> paths_;
};

}  // namespace rumitaku::form
