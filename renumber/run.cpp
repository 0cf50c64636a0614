#include "renumber/run.h"

#include <new>

#include "renumber/bytes/rewrite_bytes.h"
#include "renumber/failure.h"
#include "renumber/messages.h"
#include "renumber/numbering.h"
#include "renumber/platform/platform.h"
#include "renumber/scenario_file.h"
#include "renumber/start_number.h"

namespace rumitaku {
namespace {

std::optional<std::u16string_view> rejectInput(std::int32_t startNumber,
                                               const RenumberRequest& request) {
  if (startNumber < 0 || startNumber > kMaxId) return kStartNumberOutOfRange;
  if (request.scenarioBytes) return std::nullopt;
  const std::filesystem::path& path = request.scenarioPath;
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

RunSummary summarize(const RewriteResult& result, bool lfOnlyLines) {
  RunSummary summary;
  summary.renumbered = result.plan.size();
  if (!result.plan.empty()) {
    summary.firstId = result.plan.front().newId;
    summary.lastId = result.plan.back().newId;
  }
  summary.keptSubroutines = result.keptSubroutines;
  summary.lfOnlyLines = lfOnlyLines;
  return summary;
}

RunOutcome renumber(const RenumberRequest& request, Notifier& notifier) {
  const std::int32_t startNumber =
      request.startNumber ? *request.startNumber : parseStartNumber(request.startNumberText);
  if (auto rejection = rejectInput(startNumber, request)) {
    notifier.showMessage(std::u16string(*rejection), MessageIcon::Warning);
    return RunOutcome::Rejected;
  }
  notifier.setBusy(true);
  std::string scenario = request.scenarioBytes ? *request.scenarioBytes
                                               : platform::readWholeFile(request.scenarioPath);
  const std::string original = request.checkOnly ? scenario : std::string();
  // Without a CR, any LF was a line end that the read does not take.
  const bool lfOnlyLines =
      scenario.find('\r') == std::string::npos && scenario.find('\n') != std::string::npos;
  RewriteResult result = bytes::rewriteScenarioBytes(
      std::move(scenario),
      {.startNumber = startNumber, .replaceSubroutines = request.replaceSubroutines});
  if (result.warning) return stopWithWarning(notifier, *result.warning);
  // Computed even when nothing is written, so that a run that would fail for its name fails.
  const std::filesystem::path outputPath =
      request.scenarioBytes ? std::filesystem::path() : outputPathFor(request.scenarioPath);
  RunSummary summary = summarize(result, lfOnlyLines);
  if (request.dryRun || request.checkOnly || request.resultSink) {
    summary.unchanged = request.checkOnly && result.bytes == original;
    if (request.resultSink && !request.dryRun && !request.checkOnly) {
      request.resultSink(result.bytes);
    }
    notifier.setBusy(false);
    if (request.dryRun) notifier.showPlan(result.plan);
    notifier.showSummary(summary);
    return RunOutcome::Succeeded;
  }
  if (platform::isSameFile(request.scenarioPath, outputPath)) {
    return stopWithWarning(notifier, outputIsTheScenario(request.scenarioPath, outputPath));
  }
  platform::replaceFileAtomically(outputPath, result.bytes, request.scenarioPath);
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
