#include "window/form/form_run.h"

#include <exception>
#include <filesystem>

#include "renumber/messages.h"
#include "renumber/run.h"
#include "window/form/run_messages.h"

namespace rumitaku::form {
namespace {

// The one owner of the busy state outside the core: whatever way a run is
// left, the window ends with the normal cursor.
class BusyOffOnExit {
 public:
  explicit BusyOffOnExit(Notifier& notifier) : notifier_(notifier) {}
  ~BusyOffOnExit() { notifier_.setBusy(false); }
  BusyOffOnExit(const BusyOffOnExit&) = delete;
  BusyOffOnExit& operator=(const BusyOffOnExit&) = delete;

 private:
  Notifier& notifier_;
};

}  // namespace

RunOutcome startRun(const FormInputs& inputs, Notifier& window) {
  BusyOffOnExit busyOff(window);
  try {
    RenumberRequest request;
    request.startNumberText = inputs.startNumberText;
    request.scenarioPath = std::filesystem::path(inputs.filePath);
    request.replaceSubroutines = inputs.replaceSubroutines;
    RunMessages messages(window);
    const RunOutcome outcome = runRenumber(request, messages);
    messages.finish();
    return outcome;
  } catch (const std::exception&) {
    // The run reports its own failures; this covers building the request.
    window.setBusy(false);
    window.showMessage(std::u16string(kUnexpectedFailure), MessageIcon::None);
    return RunOutcome::Failed;
  }
}

}  // namespace rumitaku::form
