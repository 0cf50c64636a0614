#include "cli/cli.h"

#include <algorithm>
#include <string>

#include "cli/console.h"
#include "cli/console_notifier.h"
#include "cli/help_text.h"
#include "cli/inputs.h"
#include "cli/options.h"
#include "cli/shared_outputs.h"
#include "renumber/messages.h"
#include "renumber/run.h"

namespace rumitaku::cli {
namespace {

constexpr std::u16string_view kStdoutFailedHead =
    u"rumitaku-cli: 結果を標準出力に書き出せませんでした（";
constexpr std::u16string_view kStdoutFailedTail = u"）。";
constexpr std::u16string_view kStandardInputName = u"標準入力";

int exitCodeFor(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Succeeded:
      return kExitSuccess;
    case RunOutcome::Rejected:
      return kExitWarning;
    case RunOutcome::Failed:
      return kExitFailure;
  }
  return kExitFailure;
}

// The status of several runs: a scenario that --check finds would change weighs
// less than any warning, which leaves the check unfinished.
int moreSerious(int a, int b) {
  auto weight = [](int status) { return status == kExitWouldChange ? 1 : status * 2; };
  return weight(a) >= weight(b) ? a : b;
}

std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

ConsoleRun consoleRunFor(ConsoleMode mode, bool standardStreams) {
  if (mode == ConsoleMode::DryRun) return ConsoleRun::Plan;
  if (mode == ConsoleMode::Check) return ConsoleRun::Check;
  return standardStreams ? ConsoleRun::Pipe : ConsoleRun::File;
}

Destination destinationFor(ConsoleMode mode, bool standardStreams) {
  if (mode == ConsoleMode::DryRun) return PlanOnly{};
  if (mode == ConsoleMode::Check) return CheckOnly{};
  if (!standardStreams) return NewFileBeside{};
  return ToSink{[](std::string_view bytes) { writeBytes(ConsoleStream::Out, bytes); }};
}

int runOne(const Job& job, const ConsoleOptions& options, bool named) {
  if (!job.folderProblem.empty()) {
    writeLine(ConsoleStream::Err, job.folderProblem);
    return job.problemIsFailure ? kExitFailure : kExitWarning;
  }
  const bool standardStreams = job.scenario == kStandardStreams;
  ConsoleNotifier notifier(
      standardStreams ? std::u16string(kStandardInputName) : displayPath(job.scenario), named,
      consoleRunFor(options.mode, standardStreams));
  if (!job.refusal.empty()) {
    notifier.showMessage(job.refusal, MessageIcon::Warning);
    return kExitWarning;
  }
  RenumberRequest request{.startNumberText = decimal(options.startNumber),
                          .scenarioPath = job.scenario,
                          .replaceSubroutines = options.includeSubroutines,
                          .destination = destinationFor(options.mode, standardStreams)};
  if (standardStreams) {
    std::u16string whyNot;
    request.scenarioBytes = readStandardInput(whyNot);
    if (!request.scenarioBytes) {
      writeLine(ConsoleStream::Err,
                u"rumitaku-cli: 標準入力を読み込めませんでした（" + whyNot + u"）。");
      return kExitFailure;
    }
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

// One result per scenario; one's warning or failure does not stop the rest.
int runAll(const RunInputs& run, Tally& tally) {
  std::vector<Job> jobs = jobsFor(run.inputs);
  if (run.options.mode != ConsoleMode::Check) refuseSharedOutputs(jobs);  // a check writes nothing
  const bool named = jobs.size() > 1 || jobs.front().fromFolder;
  const bool writes = run.options.mode == ConsoleMode::Write;
  int status = kExitSuccess;
  for (const Job& job : jobs) {
    const int one = runOne(job, run.options, named);
    count(one, writes, tally);
    status = moreSerious(status, one);
  }
  return status;
}

// What had to be shown and could not be is an error, whatever the runs did.
int withStdoutChecked(int status) {
  const std::u16string failure = stdoutFailure();
  if (failure.empty()) return status;
  writeLine(ConsoleStream::Err,
            std::u16string(kStdoutFailedHead) + failure + std::u16string(kStdoutFailedTail));
  return moreSerious(status, kExitFailure);
}

int runCommand(const Command& command, Tally& tally) {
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
  return runAll(std::get<RunInputs>(command), tally);
}

}  // namespace

int runCli(const std::vector<std::filesystem::path>& args) {
  Tally tally;
  return runCli(args, tally);
}

int runCli(const std::vector<std::filesystem::path>& args, Tally& tally) {
  return withStdoutChecked(runCommand(parseCommandLine(args), tally));
}

std::u16string summaryOf(const Tally& tally) {
  return severalFilesSummary(tally.runs, tally.written, tally.warned, tally.failed);
}

}  // namespace rumitaku::cli
