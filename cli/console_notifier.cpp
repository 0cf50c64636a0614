/*
 * Turns the report of a run into console lines and picks stdout or stderr for each. A report of
 * success gives its message, then the plan when the destination is PlanOnly, then the summary; any
 * other outcome is handed to the base Notifier. The summary is chosen by visiting the destination,
 * and for CheckOnly that visit also sets the flag that wouldChange() returns.
 */
#include "cli/console_notifier.h"

#include <cstddef>
#include <string>
#include <variant>

#include "cli/console.h"
#include "cli/console_words.h"
#include "renumber/codec/cp932.h"
#include "renumber/messages.h"

namespace rumitaku::cli {
namespace {

// The text's CR LF line ends as LF, as a console writes them.
std::u16string withLfLineEnds(const std::u16string& text) {
  std::u16string lines;
  lines.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Drops a CR only when an LF follows directly: "a\r\nb" becomes "a\nb", while a lone CR or one
    // at the very end stays.
    if (text[at] != u'\r' || at + 1 == text.size() || text[at + 1] != u'\n') lines += text[at];
  }
  return lines;
}

}  // namespace

ConsoleNotifier::ConsoleNotifier(std::u16string name, bool named, Destination destination)
    : name_(std::move(name)), named_(named), destination_(std::move(destination)) {}

std::u16string ConsoleNotifier::labelled(const std::u16string& text) const {
  return named_ ? name_ + u": " + text : text;
}

void ConsoleNotifier::showMessage(const std::u16string& text, MessageIcon) {
  writeLine(ConsoleStream::Err, labelled(withLfLineEnds(text)));
}

void ConsoleNotifier::showReport(const RunReport& report) {
  if (report.outcome != RunOutcome::Succeeded) return Notifier::showReport(report);
  if (report.newFile) {
    // It names the new file already.
    writeLine(ConsoleStream::Out, withLfLineEnds(successMessage(*report.newFile)));
  }
  if (std::holds_alternative<PlanOnly>(destination_)) showPlan(report.summary.plan);
  showSummary(report.summary);
}

void ConsoleNotifier::setBusy(bool) {}

void ConsoleNotifier::showPlan(const std::vector<IdAssignment>& plan) {
  if (named_) writeLine(ConsoleStream::Out, u"==> " + name_ + u" <==");
  for (const IdAssignment& assignment : plan) {
    // A third column after the new identifier gives the places.
    writeLine(ConsoleStream::Out, toDisplayText(assignment.oldName) + u"\t" + assignment.newId +
                                      u"\t" + placesWithLines(assignment));
  }
}

namespace {

// Where the summary line of a run goes, by where its result went.
struct SummaryLines {
  const ConsoleNotifier& notifier;
  const RunSummary& summary;
  const std::u16string& name;
  // Refers to the notifier's own wouldChange_, so a const call operator can still set it.
  bool& wouldChange;
  void operator()(const NewFileBeside& to) const {
    writeLine(ConsoleStream::Out, summaryLine(summary, to));
  }
  void operator()(const ToSink& to) const {
    writeLine(ConsoleStream::Err, summaryLine(summary, to));
  }
  void operator()(const PlanOnly& to) const {
    // The only summary with the label: the plan's heading goes to stdout, so stderr needs the name
    // itself.
    writeLine(ConsoleStream::Err, notifier.labelled(summaryLine(summary, to)));
  }
  void operator()(const CheckOnly&) const {
    wouldChange = !summary.unchanged;
    // Named even when alone, so that the line says which file it is.
    if (wouldChange) writeLine(ConsoleStream::Out, wouldChangeLine(name));
  }
};

}  // namespace

void ConsoleNotifier::showSummary(const RunSummary& summary) {
  std::visit(SummaryLines{*this, summary, name_, wouldChange_}, destination_);
}

}  // namespace rumitaku::cli
