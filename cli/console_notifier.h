// The Notifier of the console: information on stdout, the rest on stderr.
#pragma once

#include "renumber/shared_types.h"

namespace rumitaku::cli {

class ConsoleNotifier : public Notifier {
 public:
  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  // One line per target: the old name, a tab, the new identifier.
  void showPlan(const std::vector<IdAssignment>& plan) override;
};

}  // namespace rumitaku::cli
