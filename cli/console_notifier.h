// The Notifier of the console: information on stdout, the rest on stderr.
#pragma once

#include <string>

#include "renumber/run.h"

namespace rumitaku::cli {

// What the run writes, which decides where its lines go.
enum class ConsoleRun {
  File,   // the new file beside the scenario; its message and summary on stdout
  Plan,   // --dry-run: the plan on stdout, the summary on stderr
  Check,  // --check: stdout names the scenario when it would change
  Pipe,   // "-": the result itself on stdout, every line on stderr
};

class ConsoleNotifier : public Notifier {
 public:
  // name is the scenario as shown; named puts it in front of its warnings and
  // above its plan, when the run is one of several.
  ConsoleNotifier(std::u16string name, bool named, ConsoleRun run);

  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  // A run that went through: its message, its plan, its summary line.
  void showReport(const RunReport& report) override;

  // --check found that the run would change the scenario.
  bool wouldChange() const { return wouldChange_; }

 private:
  std::u16string labelled(const std::u16string& text) const;
  // One line per target: the old name, a tab, the new identifier.
  void showPlan(const std::vector<IdAssignment>& plan);
  void showSummary(const RunSummary& summary);

  std::u16string name_;
  bool named_;
  ConsoleRun run_;
  bool wouldChange_ = false;
};

}  // namespace rumitaku::cli
