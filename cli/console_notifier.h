// The Notifier of the console: information on stdout, the rest on stderr.
#pragma once

#include <string>

#include "renumber/shared_types.h"

namespace rumitaku::cli {

class ConsoleNotifier : public Notifier {
 public:
  // label names the scenario in front of its warnings and above its plan;
  // empty when the run is the only one.
  ConsoleNotifier(std::u16string label, bool dryRun);

  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  // One line per target: the old name, a tab, the new identifier.
  void showPlan(const std::vector<IdAssignment>& plan) override;
  // After a run's message on stdout; after a dry run's plan on stderr, so
  // that stdout stays the two columns.
  void showSummary(const RunSummary& summary) override;

 private:
  std::u16string labelled(const std::u16string& text) const;

  std::u16string label_;
  bool dryRun_;
};

}  // namespace rumitaku::cli
