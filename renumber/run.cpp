#include "renumber/run.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <variant>

#include "renumber/bytes/rewrite_bytes.h"
#include "renumber/file_problem.h"
#include "renumber/messages.h"
#include "renumber/numbering.h"
#include "renumber/platform/platform.h"
#include "renumber/problem.h"
#include "renumber/scenario_bytes.h"
#include "renumber/scenario_file.h"
#include "renumber/start_number.h"

namespace rumitaku {
namespace {

std::optional<Problem> rejectInput(std::int32_t startNumber, const RenumberRequest& request) {
  if (startNumber < 0 || startNumber > kMaxId) return StartNumberOutOfRange{};
  if (request.scenarioBytes) return std::nullopt;
  const std::filesystem::path& path = request.scenarioPath;
  if (path.empty()) return NoScenarioPath{};
  if (!platform::isOrdinaryFile(path)) {
    if (!platform::isSpecialFile(path)) return ScenarioMissing{};
    return FileProblem{.action = Action::Check,
                       .subject = Subject::Scenario,
                       .path = path,
                       .finding = Finding::ScenarioNotOrdinary};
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

// The problem behind what the run threw.
Problem problemOf(const std::exception& error) {
  if (const auto* problem = dynamic_cast<const ProblemError*>(&error)) return problem->problem();
  if (const auto* file = dynamic_cast<const FileError*>(&error)) return file->problem();
  if (dynamic_cast<const std::bad_alloc*>(&error)) return OutOfMemory{};
  return UnforeseenError{error.what()};
}

// What the run declines on purpose is a warning: inputs it cannot take, a
// scenario it must not or cannot read whole, a new file that would take the
// scenario's place. The rest goes to the failure path.
struct IsWarning {
  bool operator()(const FileProblem& problem) const {
    switch (problem.finding) {
      case Finding::ScenarioNotOrdinary:
      case Finding::ScenarioChangedWhileRead:
      case Finding::ScenarioBeingWritten:
      case Finding::OutputIsTheScenario:
        return true;
      default:
        return false;
    }
  }
  bool operator()(const StartNumberOutOfRange&) const { return true; }
  bool operator()(const NoScenarioPath&) const { return true; }
  bool operator()(const ScenarioMissing&) const { return true; }
  bool operator()(const UndecodableBytes&) const { return true; }
  bool operator()(const LineMarkByte&) const { return true; }
  template <typename Other>
  bool operator()(const Other&) const {
    return false;
  }
};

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

// What a run that went through shows once the cursor is off.
struct Done {
  RunSummary summary;
  std::vector<IdAssignment> plan;                // for a dry run
  std::optional<std::filesystem::path> written;  // the new file, when one was written
};

RunOutcome renumber(RenumberRequest& request, Notifier& notifier) {
  Done done;
  {
    BusyCursor busy(notifier);
    const std::int32_t startNumber =
        request.startNumber ? *request.startNumber : parseStartNumber(request.startNumberText);
    if (auto rejection = rejectInput(startNumber, request)) {
      notifier.showMessage(describe(*rejection), MessageIcon::Warning);
      return RunOutcome::Rejected;
    }
    busy.turnOn();
    platform::ScenarioRead read =
        request.scenarioBytes
            ? platform::ScenarioRead{ScenarioBytes(*std::move(request.scenarioBytes)), nullptr}
            : platform::readWholeFile(request.scenarioPath);
    ScenarioBytes scenario = std::move(read.bytes);
    // Held read-only, a check compares the result with the scenario without a copy.
    if (request.checkOnly) scenario = ScenarioBytes::readOnly(std::move(scenario).toString());
    const ScenarioBytes original = request.checkOnly ? scenario : ScenarioBytes();
    // Whatever was made of a file that changed since it was read is refused,
    // a warning or a failure of its bytes too. Looked at once, as late as the
    // run can: where no lease vouches for the bytes, the look reads them again.
    const auto refuseIfChanged = [&read, &request] {
      if (read.hold && !read.hold->stillAsRead()) {
        throwFinding(Finding::ScenarioChangedWhileRead, Action::Read, Subject::Scenario,
                     request.scenarioPath);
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
    done.summary.unchanged = request.checkOnly && result.bytes == original.view();
    if (result.warning) {
      refuseIfChanged();
      read.hold.reset();  // the file is let go before the message waits for the user
      notifier.showMessage(*result.warning, MessageIcon::Warning);
      return RunOutcome::Rejected;
    }
    // Computed even when nothing is written, so that a run that would fail for its name fails.
    const std::filesystem::path outputPath =
        request.scenarioBytes ? std::filesystem::path() : outputPathFor(request.scenarioPath);
    if (request.dryRun) {
      refuseIfChanged();
      done.plan = std::move(result.plan);
    } else if (request.checkOnly) {
      // Nothing written: the summary says whether anything would change.
      refuseIfChanged();
    } else if (request.resultSink) {
      refuseIfChanged();
      const auto& pieces = result.bytes.pieces();
      if (pieces.size() == 1) {
        request.resultSink(pieces[0]);
      } else {
        request.resultSink(result.bytes.joined());
      }
    } else {
      if (platform::isSameFile(request.scenarioPath, outputPath)) {
        throwFinding(Finding::OutputIsTheScenario, Action::Create, Subject::NewFile, outputPath,
                     request.scenarioPath);
      }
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
    notifier.showPlan(done.plan);
  }
  notifier.showSummary(done.summary);
  return RunOutcome::Succeeded;
}

}  // namespace

RunOutcome runRenumber(RenumberRequest request, Notifier& notifier) {
  try {
    return renumber(request, notifier);
  } catch (const std::exception& error) {
    const Problem problem = problemOf(error);
    if (std::visit(IsWarning{}, problem)) {
      notifier.showMessage(describe(problem), MessageIcon::Warning);
      return RunOutcome::Rejected;
    }
    notifier.showMessage(std::u16string(kUnexpectedFailure) + u"\r\n" + describe(problem),
                         MessageIcon::None);
    return RunOutcome::Failed;
  }
}

}  // namespace rumitaku
