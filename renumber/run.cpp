#include "renumber/run.h"

#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "renumber/bytes/rewrite_bytes.h"
#include "renumber/file_problem.h"
#include "renumber/in_blocks.h"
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
    if (!platform::isSpecialFile(path)) {
      return ScenarioMissing{.scenario = path, .folder = platform::isFolder(path)};
    }
    return FileProblem{.action = Action::Check,
                       .subject = Subject::Scenario,
                       .path = path,
                       .finding = Finding::ScenarioNotOrdinary};
  }
  return std::nullopt;
}

// The one owner of the busy cursor in a run: on once the inputs pass, off as
// the run's end asks (before its box, or after a warning of the work itself,
// which shows under it); the failure path turns it off even when it was never on.
class BusyCursor {
 public:
  explicit BusyCursor(Notifier& notifier) : notifier_(notifier) {}
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  ~BusyCursor() { turnOff(); }
  void turnOn() {
    on_ = true;
    notifier_.setBusy(true);
  }
  void turnOff() {
    if (std::exchange(on_, false)) notifier_.setBusy(false);
  }
  void turnOffEvenIfNeverOn() {
    on_ = false;
    notifier_.setBusy(false);
  }

 private:
  Notifier& notifier_;
  bool on_ = false;
};

// The problem behind what the run threw.
Problem problemOf(const std::exception& error) {
  if (const auto* problem = dynamic_cast<const ProblemError*>(&error)) return problem->problem();
  if (const auto* file = dynamic_cast<const FileError*>(&error)) return file->problem();
  if (dynamic_cast<const std::bad_alloc*>(&error)) return OutOfMemory{};
  return UnforeseenError{error.what()};
}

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

// The scenario's bytes as the run's own, and the hold on its file.
platform::ScenarioRead readScenario(RenumberRequest& request) {
  if (request.scenarioBytes) return {ScenarioBytes(*std::move(request.scenarioBytes)), nullptr};
  return platform::readWholeFile(request.scenarioPath);
}

// Whatever was made of a file that changed since it was read is refused, a
// warning or a failure of its bytes too. Looked at once, as late as the run
// can: where no lease vouches for the bytes, the look reads them again.
void refuseIfChanged(const platform::ScenarioRead& read, const std::filesystem::path& path) {
  if (read.hold && !read.hold->stillAsRead()) {
    throwFinding(Finding::ScenarioChangedWhileRead, Action::Read, Subject::Scenario, path);
  }
}

struct Rewritten {
  RewriteResult result;
  RunSummary summary;
};

// The stages on the scenario's bytes. A check holds them read-only, to
// compare the result with them without a copy. What stops them, a warning of
// the numbering too, is refused first if the file changed since it was read.
Rewritten rewrite(platform::ScenarioRead& read, const RenumberRequest& request,
                  std::int32_t startNumber) {
  const bool check = std::holds_alternative<CheckOnly>(request.destination);
  ScenarioBytes scenario = std::move(read.bytes);
  if (check) scenario = ScenarioBytes::readOnly(std::move(scenario).toString());
  const ScenarioBytes original = check ? scenario : ScenarioBytes();
  Rewritten rewritten;
  try {
    rewritten.result = bytes::rewriteScenarioBytes(
        std::move(scenario),
        {.startNumber = startNumber, .replaceSubroutines = request.replaceSubroutines});
  } catch (...) {
    refuseIfChanged(read, request.scenarioPath);
    throw;
  }
  rewritten.summary = summarize(rewritten.result);
  rewritten.summary.unchanged = check && rewritten.result.bytes == original.view();
  return rewritten;
}

template <typename... Ways>
struct Each : Ways... {
  using Ways::operator()...;
};
template <typename... Ways>
Each(Ways...) -> Each<Ways...>;

// The result where the request sends it; the new file's path where one was
// written, and whether it replaced an earlier one.
std::optional<std::filesystem::path> deliver(const NewFileBytes& bytes,
                                             const platform::ScenarioRead& read,
                                             const RenumberRequest& request, RunSummary& summary) {
  const std::filesystem::path& scenario = request.scenarioPath;
  // Computed even when nothing is written, so that a run that would fail for its name fails.
  const std::filesystem::path output =
      request.scenarioBytes ? std::filesystem::path() : outputPathFor(scenario);
  const auto refuse = [&read, &scenario] { refuseIfChanged(read, scenario); };
  return std::visit(Each{[&](const NewFileBeside&) -> std::optional<std::filesystem::path> {
                           if (platform::isSameFile(scenario, output)) {
                             throwFinding(Finding::OutputIsTheScenario, Action::Create,
                                          Subject::NewFile, output, scenario);
                           }
                           summary.replacedEarlierOutput = platform::replaceFileAtomically(
                               output, bytes.pieces(), scenario, refuse);
                           return platform::asItStands(output);
                         },
                         [&](const ToSink& sink) -> std::optional<std::filesystem::path> {
                           refuse();
                           forEachBlock(bytes.pieces(), sink.take);  // never joined whole
                           return std::nullopt;
                         },
                         [&](const PlanOnly&) -> std::optional<std::filesystem::path> {
                           refuse();  // the plan came from what was read
                           return std::nullopt;
                         },
                         [&](const CheckOnly&) -> std::optional<std::filesystem::path> {
                           refuse();  // so did the answer of the check
                           return std::nullopt;
                         }},
                    request.destination);
}

// Kept, never freed, until the process ends.
void leaveToTheExit(NewFileBytes bytes) {
  static std::mutex mutex;
  static auto* const left = new std::vector<NewFileBytes>();
  const std::lock_guard lock(mutex);
  left->push_back(std::move(bytes));
}

// When the cursor goes off, as the end of the run asks.
enum class CursorAtTheEnd { Untouched, OffBeforeTheBox, OffAfterTheBox };

struct Ending {
  RunReport report;
  CursorAtTheEnd cursor;
};

// Read → rewrite → deliver, or the warning that stops the run on the way.
Ending readRewriteAndDeliver(RenumberRequest& request, BusyCursor& busy) {
  const std::int32_t startNumber = parseStartNumber(request.startNumberText);
  if (std::optional<Problem> rejection = rejectInput(startNumber, request)) {
    return {{.outcome = RunOutcome::Rejected, .newFile = {}, .summary = {}, .problem = rejection},
            CursorAtTheEnd::Untouched};
  }
  busy.turnOn();
  platform::ScenarioRead read = readScenario(request);
  Rewritten rewritten = rewrite(read, request, startNumber);
  std::optional<std::filesystem::path> written =
      deliver(rewritten.result.bytes, read, request, rewritten.summary);
  if (request.endsTheProcess) leaveToTheExit(std::move(rewritten.result.bytes));
  return {{.outcome = RunOutcome::Succeeded,
           .newFile = std::move(written),
           .summary = std::move(rewritten.summary),
           .problem = {}},
          CursorAtTheEnd::OffBeforeTheBox};
}

// What stopped a run by throwing, as its kind declares it: a refusal, a
// warning of the numbering, or the failure path.
RunReport stoppedBy(const Problem& problem) {
  return {.outcome =
              severityOf(problem) == Severity::Failure ? RunOutcome::Failed : RunOutcome::Rejected,
          .newFile = {},
          .summary = {},
          .problem = problem};
}

CursorAtTheEnd cursorAfter(const Problem& problem) {
  return severityOf(problem) == Severity::Warning ? CursorAtTheEnd::OffAfterTheBox
                                                  : CursorAtTheEnd::OffBeforeTheBox;
}

Ending endOf(RenumberRequest& request, BusyCursor& busy) {
  try {
    return readRewriteAndDeliver(request, busy);
  } catch (const std::exception& error) {
    const Problem problem = problemOf(error);
    return {stoppedBy(problem), cursorAfter(problem)};
  }
}

}  // namespace

void Notifier::showReport(const RunReport& report) {
  if (std::optional<ReportBox> box = boxOf(report)) showMessage(box->text, box->icon);
}

RunOutcome runRenumber(RenumberRequest request, Notifier& notifier) {
  BusyCursor busy(notifier);
  const Ending ending = endOf(request, busy);
  if (ending.cursor == CursorAtTheEnd::OffBeforeTheBox) busy.turnOffEvenIfNeverOn();
  try {
    notifier.showReport(ending.report);
  } catch (const std::exception& error) {
    // A box that could not be shown is the run's failure, shown with the cursor off.
    busy.turnOffEvenIfNeverOn();
    notifier.showReport(stoppedBy(problemOf(error)));
    return RunOutcome::Failed;
  }
  busy.turnOff();
  return ending.report.outcome;
}

}  // namespace rumitaku
