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

RunSummary summarize(const RewriteResult& result) {
  RunSummary summary;
  summary.renumbered = result.plan.size();
  if (!result.plan.empty()) {
    summary.firstId = result.plan.front().newId;
    summary.lastId = result.plan.back().newId;
  }
  summary.keptSubroutines = result.keptSubroutines;
  return summary;
}

RunOutcome renumber(const RenumberRequest& request, Notifier& notifier) {
  const std::int32_t startNumber = parseStartNumber(request.startNumberText);
  if (auto rejection = rejectInput(startNumber, request.scenarioPath)) {
    notifier.showMessage(std::u16string(*rejection), MessageIcon::Warning);
    return RunOutcome::Rejected;
  }
  notifier.setBusy(true);
  std::string scenario = platform::readWholeFile(request.scenarioPath);
  RewriteResult result = bytes::rewriteScenarioBytes(
      std::move(scenario),
      {.startNumber = startNumber, .replaceSubroutines = request.replaceSubroutines});
  if (result.warning) return stopWithWarning(notifier, *result.warning);
  const std::filesystem::path outputPath = outputPathFor(request.scenarioPath);
  const RunSummary summary = summarize(result);
  if (request.dryRun) {
    notifier.setBusy(false);
    notifier.showPlan(result.plan);
    notifier.showSummary(summary);
    return RunOutcome::Succeeded;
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
