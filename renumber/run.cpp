#include "renumber/run.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "renumber/bytes/rewrite_bytes.h"
#include "renumber/failure.h"
#include "renumber/messages.h"
#include "renumber/numbering.h"
#include "renumber/platform/platform.h"
#include "renumber/scenario_bytes.h"
#include "renumber/scenario_file.h"
#include "renumber/start_number.h"

namespace rumitaku {
namespace {

std::optional<std::u16string> rejectInput(std::int32_t startNumber,
                                          const RenumberRequest& request) {
  if (startNumber < 0 || startNumber > kMaxId) return std::u16string(kStartNumberOutOfRange);
  if (request.scenarioBytes) return std::nullopt;
  const std::filesystem::path& path = request.scenarioPath;
  if (path.empty()) return std::u16string(kNoScenarioPath);
  if (!platform::isOrdinaryFile(path)) {
    if (platform::isSpecialFile(path)) return scenarioNotOrdinary(path);
    return std::u16string(kScenarioMissing);
  }
  return std::nullopt;
}

// The one owner of the busy cursor in a run. It goes off when the run's work
// ends, whichever way: after a warning of the work itself (which shows under
// it), before the message of a run that went through, and, on the way to the
// failure path or a refusal, before their message; the failure path turns it
// off also when it was never turned on. The input checks leave it untouched.
class BusyCursor {
 public:
  explicit BusyCursor(Notifier& notifier)
      : notifier_(notifier), exceptionsBefore_(std::uncaught_exceptions()) {}
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  ~BusyCursor() {
    if (on_ || std::uncaught_exceptions() > exceptionsBefore_) notifier_.setBusy(false);
  }
  void turnOn() {
    on_ = true;
    notifier_.setBusy(true);
  }

 private:
  Notifier& notifier_;
  int exceptionsBefore_;
  bool on_ = false;
};

std::u16string describe(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const RenumberFailure*>(&error)) {
    return failure->description();
  }
  if (dynamic_cast<const std::bad_alloc*>(&error)) return std::u16string(kOutOfMemory);
  const std::string what = error.what();
  return std::u16string(kInternalError) + std::u16string(what.begin(), what.end());
}

// The plan and the kept names move into the summary.
RunSummary summarize(RewriteResult& result) {
  RunSummary summary;
  summary.renumbered = result.plan.size();
  if (!result.plan.empty()) {
    summary.firstId = result.plan.front().newId;
    summary.lastId = result.plan.back().newId;
  }
  summary.keptSubroutines = result.keptSubroutines;
  summary.plan = std::move(result.plan);
  summary.keptNames = std::move(result.keptNames);
  return summary;
}

// What a run that went through shows once the cursor is off.
struct Done {
  RunSummary summary;
  std::optional<std::filesystem::path> written;  // the new file, when one was written
};

RunOutcome renumber(const RenumberRequest& request, Notifier& notifier) {
  Done done;
  {
    BusyCursor busy(notifier);
    const std::int32_t startNumber =
        request.startNumber ? *request.startNumber : parseStartNumber(request.startNumberText);
    if (auto rejection = rejectInput(startNumber, request)) {
      notifier.showMessage(*rejection, MessageIcon::Warning);
      return RunOutcome::Rejected;
    }
    busy.turnOn();
    ScenarioBytes scenario = request.scenarioBytes ? ScenarioBytes(*request.scenarioBytes)
                                                   : platform::readWholeFile(request.scenarioPath);
    // Held read-only, a check compares the result with the scenario without a copy.
    if (request.checkOnly && !scenario.source()) {
      scenario = ScenarioBytes::readOnly(std::move(scenario).toString());
    }
    std::shared_ptr<const ScenarioBytes::Source> source = scenario.source();
    // Whatever was made of a mapped file that lost pages or changed on the way
    // is refused, a warning or a failure of its bytes too.
    const auto refuseIfChanged = [&source, &request] {
      if (source && !source->unchanged()) {
        throw RenumberRefusal(scenarioChangedWhileRead(request.scenarioPath));
      }
    };
    RewriteResult result;
    try {
      result = bytes::rewriteScenarioBytes(
          std::move(scenario),
          {.startNumber = startNumber, .replaceSubroutines = request.replaceSubroutines});
    } catch (...) {
      refuseIfChanged();
      throw;
    }
    done.summary = summarize(result);
    done.summary.unchanged = request.checkOnly && result.bytes == source->bytes();
    refuseIfChanged();
    if (result.warning) {
      source.reset();  // the file is let go before the message waits for the user
      notifier.showMessage(*result.warning, MessageIcon::Warning);
      return RunOutcome::Rejected;
    }
    // Computed even when nothing is written, so that a run that would fail for its name fails.
    const std::filesystem::path outputPath =
        request.scenarioBytes ? std::filesystem::path() : outputPathFor(request.scenarioPath);
    if (request.dryRun || request.checkOnly) {
      // Nothing written: the summary holds the plan, and whether anything would change.
    } else if (request.resultSink) {
      const auto& pieces = result.bytes.pieces();
      if (pieces.size() == 1) {
        request.resultSink(pieces[0]);
      } else {
        // Joined before the last look, so that what goes out is what was read.
        const std::string joined = result.bytes.joined();
        refuseIfChanged();
        request.resultSink(joined);
      }
    } else {
      if (platform::isSameFile(request.scenarioPath, outputPath)) {
        throw RenumberRefusal(outputIsTheScenario(request.scenarioPath, outputPath));
      }
      done.summary.replacedEarlierOutput = platform::isOrdinaryFile(outputPath);
      platform::replaceFileAtomically(outputPath, result.bytes.pieces(), request.scenarioPath,
                                      refuseIfChanged);
      done.written = outputPath;
    }
  }
  if (done.written) {
    notifier.showMessage(
        std::u16string(kSuccessHead) + displayPath(*done.written) + std::u16string(kSuccessTail),
        MessageIcon::Information);
  } else if (request.dryRun) {
    notifier.showPlan(done.summary.plan);
  }
  notifier.showSummary(done.summary);
  return RunOutcome::Succeeded;
}

}  // namespace

RunOutcome runRenumber(const RenumberRequest& request, Notifier& notifier) {
  try {
    return renumber(request, notifier);
  } catch (const RenumberRefusal& refusal) {
    notifier.showMessage(refusal.description(), MessageIcon::Warning);
    return RunOutcome::Rejected;
  } catch (const std::exception& error) {
    notifier.showMessage(std::u16string(kUnexpectedFailure) + u"\r\n" + describe(error),
                         MessageIcon::None);
    return RunOutcome::Failed;
  }
}

}  // namespace rumitaku
