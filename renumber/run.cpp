#include "renumber/run.h"

#include <new>

#include "renumber/failure.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"
#include "renumber/scenario_file.h"
#include "renumber/start_number.h"
#include "renumber/text/assign.h"
#include "renumber/text/assign_one_pass.h"
#include "renumber/text/name_check.h"
#include "renumber/text/scan.h"
#include "renumber/text/text_search.h"

namespace rumitaku {
namespace {

std::optional<std::u16string_view> rejectInput(std::int32_t startNumber,
                                               const std::filesystem::path& path) {
  if (startNumber < 0 || startNumber > kMaxId) return kStartNumberOutOfRange;
  if (path.empty()) return kNoScenarioPath;
  if (!platform::isOrdinaryFile(path)) return kScenarioMissing;
  return std::nullopt;
}

// A warning found once the cursor is busy: the message first, then the cursor.
RunOutcome stopWithWarning(Notifier& notifier, std::u16string_view text) {
  notifier.showMessage(std::u16string(text), MessageIcon::Warning);
  notifier.setBusy(false);
  return RunOutcome::Rejected;
}

std::u16string describe(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const RenumberFailure*>(&error)) {
    return failure->description();
  }
  if (dynamic_cast<const std::bad_alloc*>(&error)) return std::u16string(kOutOfMemory);
  const std::string what = error.what();
  return std::u16string(kInternalError) + std::u16string(what.begin(), what.end());
}

RunSummary summarize(const AssignResult& result, const EventLists& lists, bool replaceSubroutines,
                     bool lfOnlyLines) {
  RunSummary summary;
  summary.renumbered = result.plan.size();
  if (!result.plan.empty()) {
    summary.firstId = result.plan.front().newId;
    summary.lastId = result.plan.back().newId;
  }
  summary.keptSubroutines = replaceSubroutines ? 0 : lists.subroutines.size();
  summary.lfOnlyLines = lfOnlyLines;
  return summary;
}

RunOutcome renumber(const RenumberRequest& request, Notifier& notifier) {
  const std::int32_t startNumber = parseStartNumber(request.startNumberText);
  if (auto rejection = rejectInput(startNumber, request.scenarioPath)) {
    notifier.showMessage(std::u16string(*rejection), MessageIcon::Warning);
    return RunOutcome::Rejected;
  }
  notifier.setBusy(true);
  ScenarioText text = readScenarioText(request.scenarioPath);
  // A line mark stands for a CR; without one, any LF was a line end the read does not take.
  const bool lfOnlyLines =
      text.find(kLineMark) == std::u16string::npos && text.find(u'\n') != std::u16string::npos;
  const EventLists lists = scanConditionalEvents(text, request.replaceSubroutines);
  if (auto conflict = findNameConflict(text, lists, request.replaceSubroutines)) {
    return stopWithWarning(notifier, *conflict);
  }
  const std::size_t markersBefore = countOccurrences(text, kMarker);
  AssignResult result =
      assignIdsOnePass(std::move(text), lists, startNumber, request.replaceSubroutines);
  if (result.limitExceeded) return stopWithWarning(notifier, kLimitExceeded);
  if (auto leftover = findLeftoverMarkers(markersBefore, result.text)) {
    return stopWithWarning(notifier, *leftover);
  }
  const std::filesystem::path outputPath = outputPathFor(request.scenarioPath);
  const RunSummary summary = summarize(result, lists, request.replaceSubroutines, lfOnlyLines);
  if (request.dryRun) {
    notifier.setBusy(false);
    notifier.showPlan(result.plan);
    notifier.showSummary(summary);
    return RunOutcome::Succeeded;
  }
  writeScenarioTextInPlace(outputPath, std::move(result.text), request.scenarioPath);
  notifier.setBusy(false);
  notifier.showMessage(
      std::u16string(kSuccessHead) + displayPath(outputPath) + std::u16string(kSuccessTail),
      MessageIcon::Information);
  notifier.showSummary(summary);
  return RunOutcome::Succeeded;
}

}  // namespace

RunOutcome runRenumber(const RenumberRequest& request, Notifier& notifier) {
  try {
    return renumber(request, notifier);
  } catch (const std::exception& error) {
    notifier.setBusy(false);
    notifier.showMessage(std::u16string(kUnexpectedFailure) + u"\r\n" + describe(error),
                         MessageIcon::None);
    return RunOutcome::Failed;
  }
}

}  // namespace rumitaku
