#include "window/form/several_runs.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>

#include "renumber/messages.h"
#include "renumber/shared_outputs.h"
#include "window/form/run_messages.h"

namespace rumitaku::form {
namespace {

// Keeps the end of one run for the summary instead of showing it; a run says
// everything through its report.
class KeptReport final : public Notifier {
 public:
  void showMessage(const std::u16string&, MessageIcon) override {}
  void setBusy(bool) override {}  // busy for the whole series
  void showReport(const RunReport& report) override { report_ = report; }

  const std::optional<RunReport>& report() const { return report_; }

 private:
  std::optional<RunReport> report_;
};

struct Tally {
  long long files = 0;  // an input skipped since the run makes it anew is none
  long long written = 0;
  long long warned = 0;
  long long failed = 0;
};

RunOutcome worse(RunOutcome a, RunOutcome b) {
  auto weight = [](RunOutcome outcome) {
    return outcome == RunOutcome::Failed ? 2 : outcome == RunOutcome::Rejected ? 1 : 0;
  };
  return weight(a) >= weight(b) ? a : b;
}

void count(const RunReport& report, Tally& tally) {
  ++tally.files;
  switch (report.outcome) {
    case RunOutcome::Succeeded:
      if (report.newFile) ++tally.written;
      break;
    case RunOutcome::Rejected:
      ++tally.warned;
      break;
    case RunOutcome::Failed:
      ++tally.failed;
      break;
  }
}

// What an input that clashes with another of the series weighs, as the
// console weighs it: a refusal is a warning; an input the series makes anew
// from another is skipped with a note and not counted.
RunOutcome count(const InputClash& clash, Tally& tally) {
  if (std::holds_alternative<OutputOfAnotherInput>(clash)) return RunOutcome::Succeeded;
  ++tally.files;
  ++tally.warned;
  return RunOutcome::Rejected;
}

// The busy cursor of the whole series, off on every way out.
class BusySeries {
 public:
  explicit BusySeries(Notifier& window) : window_(window) { window_.setBusy(true); }
  BusySeries(const BusySeries&) = delete;
  BusySeries& operator=(const BusySeries&) = delete;
  ~BusySeries() { turnOff(); }
  void turnOff() {
    if (std::exchange(on_, false)) window_.setBusy(false);
  }

 private:
  Notifier& window_;
  bool on_ = true;
};

}  // namespace

std::u16string outcomeOf(const std::filesystem::path& file, const RunReport& report) {
  std::u16string said;
  if (const std::optional<ReportBox> box = boxOf(report)) said = box->text;
  if (report.outcome == RunOutcome::Succeeded) {
    said += (said.empty() ? u"" : u"\r\n") + summaryLine(report.summary, NewFileBeside{});
  }
  return displayPath(file) + u": " + said;
}

RunOutcome runEach(const RenumberRequest& request, const std::vector<std::filesystem::path>& files,
                   MessageWindow& window) {
  BusySeries busy(window);
  RunOutcome worst = RunOutcome::Succeeded;
  Tally tally;
  std::u16string details;
  const std::vector<std::optional<InputClash>> clashes = clashesOf(files);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::filesystem::path& file = files[k];
    if (!details.empty()) details += u"\r\n\r\n";
    if (clashes[k]) {
      worst = worse(worst, count(*clashes[k], tally));
      details += displayPath(file) + u": " + describe(*clashes[k]);
      continue;
    }
    RenumberRequest one = request;
    one.scenarioPath = file;
    KeptReport kept;
    const RunOutcome outcome = runRenumber(std::move(one), kept);
    RunReport report;  // every run ends in a report; this one only stands in for it
    report.outcome = outcome;
    if (kept.report()) report = *kept.report();
    worst = worse(worst, outcome);
    count(report, tally);
    details += outcomeOf(file, report);
  }
  busy.turnOff();
  RunMessages(window).show(
      severalFilesSummary(tally.files, tally.written, tally.warned, tally.failed),
      std::move(details),
      tally.written == tally.files ? MessageIcon::Information : MessageIcon::Warning);
  return worst;
}

}  // namespace rumitaku::form
