#include "window/form/form_run.h"

#include <exception>
#include <filesystem>

#include "renumber/messages.h"
#include "renumber/run.h"
#include "renumber/scenario_file.h"
#include "window/form/run_messages.h"
#include "window/form/several_runs.h"

namespace rumitaku::form {
namespace {

// The paths a run's messages may name, as they show them: the scenario and its new file.
std::vector<std::u16string> namedPaths(const std::filesystem::path& scenario) {
  std::vector<std::u16string> paths{displayPath(scenario)};
  try {
    paths.push_back(displayPath(outputPathFor(scenario)));
  } catch (const std::exception&) {
    // A name too short for a new file: the run says so itself.
  }
  return paths;
}

}  // namespace

RunOutcome startRun(const FormInputs& inputs, MessageWindow& window) {
  try {
    RenumberRequest request;
    request.startNumberText = inputs.startNumberText;
    request.scenarioPath = std::filesystem::path(inputs.filePath);
    request.replaceSubroutines = inputs.replaceSubroutines;
    if (!inputs.laterPaths.empty()) {
      std::vector<std::filesystem::path> files{request.scenarioPath};
      for (const std::u16string& path : inputs.laterPaths) files.emplace_back(path);
      return runEach(request, files, window);
    }
    RunMessages messages(window, namedPaths(request.scenarioPath));
    return runRenumber(std::move(request), messages);
  } catch (const std::exception&) {
    // The run reports its own failures, its cursor off; this covers building
    // the request, before the cursor was ever on.
    window.showMessage(std::u16string(kUnexpectedFailure), MessageIcon::None);
    return RunOutcome::Failed;
  }
}

}  // namespace rumitaku::form
