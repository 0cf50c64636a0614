// What a run says, as the window's message boxes show it.
#pragma once

#include <optional>
#include <string>

#include "renumber/run.h"

namespace rumitaku::form {

// Stands between a run and the window: a success box gets the run's count line
// under its own two lines, and every box has its long paths broken at their
// separators. Everything else reaches the window unchanged.
class RunMessages final : public Notifier {
 public:
  explicit RunMessages(Notifier& window) : window_(window) {}

  // Shows a success whose count line never came, once the run is over.
  void finish();

  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  void showSummary(const RunSummary& summary) override;

 private:
  void show(const std::u16string& text, MessageIcon icon);

  Notifier& window_;
  // The success message, held until the count line that follows it.
  std::optional<std::u16string> success_;
};

}  // namespace rumitaku::form
