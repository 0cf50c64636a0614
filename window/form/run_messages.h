// What a run says, as the window's message boxes show it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renumber/run.h"
#include "window/form/message_window.h"

namespace rumitaku::form {

// Stands between a run and the window: a success box gets the run's count line
// under its own two lines and the run's details, and every box has its lines
// broken where they do not fit, never inside one of paths but at a separator.
// Everything else reaches the window unchanged.
class RunMessages final : public Notifier {
 public:
  explicit RunMessages(MessageWindow& window, std::vector<std::u16string> paths = {})
      : window_(window), paths_(std::move(paths)) {}

  // Shows a success whose count line never came, once the run is over.
  void finish();

  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  void showSummary(const RunSummary& summary) override;

 private:
  void show(const std::u16string& text, std::u16string details, MessageIcon icon);

  MessageWindow& window_;
  std::vector<std::u16string> paths_;
  // The success message, held until the count line that follows it.
  std::optional<std::u16string> success_;
};

}  // namespace rumitaku::form
