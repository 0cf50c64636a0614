// The Notifier of the console: information on stdout, the rest on stderr.
#pragma once

#include <string>

#include "renumber/run.h"

namespace rumitaku::cli {

class ConsoleNotifier : public Notifier {
 public:
  // name is the scenario as shown; named puts it in front of its warnings and
  // above its plan, when the run is one of several. Where the run's result
  // goes decides where its lines go: beside the scenario, its message and
  // summary on stdout; a plan on stdout and its summary on stderr; a check's
  // answer naming the scenario on stdout; the result itself on stdout, and
  // every line on stderr.
  ConsoleNotifier(std::u16string name, bool named, Destination destination);

  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  // A run that went through: its message, its plan, its summary line.
  void showReport(const RunReport& report) override;

  // The text with the scenario's name in front, when the run is one of several.
  std::u16string labelled(const std::u16string& text) const;

  // --check found that the run would change the scenario.
  bool wouldChange() const { return wouldChange_; }

 private:
  // One line per target: the old name, a tab, the new identifier.
  void showPlan(const std::vector<IdAssignment>& plan);
  void showSummary(const RunSummary& summary);

  std::u16string name_;
  bool named_;
  Destination destination_;
  bool wouldChange_ = false;
};

}  // namespace rumitaku::cli
