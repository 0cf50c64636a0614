#include "cli/cli.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/batch.h"
#include "cli/console.h"
#include "cli/console_notifier.h"
#include "cli/console_words.h"
#include "cli/help_text.h"
#include "cli/inputs.h"
#include "cli/options.h"
#include "renumber/messages.h"
#include "renumber/run.h"
#include "renumber/shared_outputs.h"

namespace rumitaku::cli {
namespace {

int exitCodeFor(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Succeeded:
      return kExitSuccess;
    case RunOutcome::Rejected:
      return kExitWarning;
    case RunOutcome::Failed:
      return kExitFailure;
  }
  // A value outside the enumerators counts as a failure.
  return kExitFailure;
}

// How much a problem the console finds before a run weighs: a note skips the
// input without counting it, a warning refuses it, a failure is an error.
enum class Weight { Note, Warning, Failure };

struct WeightOf {
  Weight operator()(const FileProblem&) const { return Weight::Failure; }  // a folder unlisted
  Weight operator()(const FolderWithoutScenarios&) const { return Weight::Warning; }
  // An input that is another's new file is made anew from it: nothing is left undone.
  Weight operator()(const InputClash& clash) const {
    return std::holds_alternative<OutputOfAnotherInput>(clash) ? Weight::Note : Weight::Warning;
  }
};

bool isNote(const Job& job) {
  return job.problem && std::visit(WeightOf{}, *job.problem) == Weight::Note;
}

int exitCodeFor(const ConsoleProblem& problem) {
  switch (std::visit(WeightOf{}, problem)) {
    case Weight::Note:
      return kExitSuccess;
    case Weight::Warning:
      return kExitWarning;
    case Weight::Failure:
      return kExitFailure;
  }
  return kExitFailure;
}

// The status of several runs: a scenario that --check finds would change weighs
// less than any warning, which leaves the check unfinished.
int moreSerious(int a, int b) {
  // The weights are 0 for success, 1 for would-change, 2 for a warning, 4 for a failure and 128
  // for a usage error. So would-change (3) against a warning (1) yields 1, although 3 is the
  // larger number.
  auto weight = [](int status) { return status == kExitWouldChange ? 1 : status * 2; };
  return weight(a) >= weight(b) ? a : b;
}

// Widens char by char, which is right for ASCII only.
std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Standard input into the request, or the status of the failure shown.
std::optional<int> takeStandardInput(RenumberRequest& request, Notifier& notifier) {
  StandardInput input = readStandardInput();
  if (std::string* bytes = std::get_if<std::string>(&input)) {
    request.scenarioBytes = std::move(*bytes);
    return std::nullopt;
  }
  Problem& problem = std::get<Problem>(input);
  if (const FileProblem* stream = std::get_if<FileProblem>(&problem)) {
    writeLine(ConsoleStream::Err, streamFailure(*stream));
  } else {
    // Too large: the run's own failure, in its words.
    notifier.showReport({.outcome = RunOutcome::Failed,
                         .newFile = {},
                         .summary = {},
                         .problem = std::move(problem)});
  }
  return kExitFailure;
}

int runOne(const Job& job, const ConsoleOptions& options, bool named, bool endsTheProcess) {
  if (job.problem && job.scenario.empty()) {
    writeLine(ConsoleStream::Err, describe(*job.problem));  // a folder's; it names the folder
    return exitCodeFor(*job.problem);
  }
  const bool standardStreams = job.scenario == kStandardStreams;
  ConsoleNotifier notifier(
      standardStreams ? std::u16string(kStandardInputShown) : displayPath(job.scenario), named,
      options.destination);
  if (job.problem) {
    notifier.showMessage(describe(*job.problem), MessageIcon::Warning);
    return exitCodeFor(*job.problem);
  }
  RenumberRequest request{.startNumberText = decimal(options.startNumber),
                          .scenarioPath = job.scenario,
                          .replaceSubroutines = options.includeSubroutines,
                          .destination = options.destination,
                          .endsTheProcess = endsTheProcess};
  if (standardStreams) {
    if (const std::optional<int> failed = takeStandardInput(request, notifier)) return *failed;
  }
  const int status = exitCodeFor(runRenumber(std::move(request), notifier));
  return status == kExitSuccess && notifier.wouldChange() ? kExitWouldChange : status;
}

void count(int status, bool writes, Tally& tally) {
  ++tally.runs;
  if (status == kExitWarning) ++tally.warned;
  if (status == kExitFailure) ++tally.failed;
  if (status == kExitSuccess && writes) ++tally.written;
}

bool writes(const Destination& destination) {
  return std::holds_alternative<NewFileBeside>(destination) ||
         std::holds_alternative<ToSink>(destination);
}

// Before anything is written: the scenarios that clash with another input of
// the run do not run.
void refuseSharedOutputs(std::vector<Job>& jobs) {
  std::vector<std::filesystem::path> inputs;
  inputs.reserve(jobs.size());
  for (const Job& job : jobs) {
    inputs.push_back(job.problem ? std::filesystem::path() : job.scenario);
  }
  std::vector<std::optional<InputClash>> clashes = clashesOf(inputs);
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    if (clashes[k]) jobs[k].problem = std::move(*clashes[k]);
  }
}

// One result per scenario; one's warning or failure does not stop the rest.
int runAll(const RunInputs& run, Tally& tally, AfterTheCommand after) {
  std::vector<Job> jobs = jobsFor(run.inputs);
  // A check writes nothing, so no input can take another's new file.
  if (!std::holds_alternative<CheckOnly>(run.options.destination)) refuseSharedOutputs(jobs);
  const bool named = jobs.size() > 1 || jobs.front().fromFolder;
  // Several runs free what each made for the next ones.
  const bool endsTheProcess = after == AfterTheCommand::ProcessEnds && jobs.size() == 1;
  int status = kExitSuccess;
  runBatch(
      jobs, [&](const Job& job) { return runOne(job, run.options, named, endsTheProcess); },
      [&](const Job& job, int one) {
        if (!isNote(job)) count(one, writes(run.options.destination), tally);
        status = moreSerious(status, one);
      });
  return status;
}

// What had to be shown and could not be is an error, whatever the runs did.
int withStdoutChecked(int status) {
  const std::optional<FileProblem> failure = stdoutFailure();
  if (!failure) return status;
  writeLine(ConsoleStream::Err, streamFailure(*failure));
  return moreSerious(status, kExitFailure);
}

int runCommand(const Command& command, Tally& tally, AfterTheCommand after) {
  if (std::holds_alternative<ShowHelp>(command)) {
    writeLine(ConsoleStream::Out, std::u16string(kUsage) + u"\n\n" + std::u16string(kHelp));
    return kExitSuccess;
  }
  if (std::holds_alternative<ShowVersion>(command)) {
    writeLine(ConsoleStream::Out, u"rumitaku-cli " + ascii(RUMITAKU_VERSION));
    return kExitSuccess;
  }
  if (const auto* error = std::get_if<UsageError>(&command)) {
    writeLine(ConsoleStream::Err, error->reason);
    writeLine(ConsoleStream::Err, kUsage);
    return kExitUsage;
  }
  return runAll(std::get<RunInputs>(command), tally, after);
}

}  // namespace

int runCli(const std::vector<std::filesystem::path>& args, AfterTheCommand after) {
  Tally tally;
  return runCli(args, tally, after);
}

int runCli(const std::vector<std::filesystem::path>& args, Tally& tally, AfterTheCommand after) {
  return withStdoutChecked(runCommand(parseCommandLine(args), tally, after));
}

}  // namespace rumitaku::cli
