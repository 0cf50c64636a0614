#include "window/form/form_run.h"

#include <exception>
#include <filesystem>

#include "renumber/messages.h"
#include "renumber/run.h"
#include "window/form/run_messages.h"

namespace rumitaku::form {

RunOutcome startRun(const FormInputs& inputs, Notifier& window) {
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
    // The run reports its own failures, its cursor off; this covers building
    // the request, before the cursor was ever on.
    window.showMessage(std::u16string(kUnexpectedFailure), MessageIcon::None);
    return RunOutcome::Failed;
  }
}

}  // namespace rumitaku::form
