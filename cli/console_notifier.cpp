#include "cli/console_notifier.h"

#include <cstddef>
#include <string>

#include "cli/console.h"
#include "renumber/codec/cp932.h"
#include "renumber/messages.h"

namespace rumitaku::cli {
namespace {

// The text's CR LF line ends as LF, as a console writes them.
std::u16string withLfLineEnds(const std::u16string& text) {
  std::u16string lines;
  lines.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != u'\r' || at + 1 == text.size() || text[at + 1] != u'\n') lines += text[at];
  }
  return lines;
}

}  // namespace

ConsoleNotifier::ConsoleNotifier(std::u16string name, bool named, ConsoleRun run)
    : name_(std::move(name)), named_(named), run_(run) {}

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
  if (run_ == ConsoleRun::Plan) showPlan(report.summary.plan);
  showSummary(report.summary);
}

void ConsoleNotifier::setBusy(bool) {}

void ConsoleNotifier::showPlan(const std::vector<IdAssignment>& plan) {
  if (named_) writeLine(ConsoleStream::Out, u"==> " + name_ + u" <==");
  for (const IdAssignment& assignment : plan) {
    writeLine(ConsoleStream::Out, toDisplayText(assignment.oldName) + u"\t" + assignment.newId);
  }
}

void ConsoleNotifier::showSummary(const RunSummary& summary) {
  switch (run_) {
    case ConsoleRun::File:
      writeLine(ConsoleStream::Out, summaryLine(summary, false));
      break;
    case ConsoleRun::Plan:
      writeLine(ConsoleStream::Err, labelled(summaryLine(summary, true)));
      break;
    case ConsoleRun::Pipe:
      writeLine(ConsoleStream::Err, summaryLine(summary, false));
      break;
    case ConsoleRun::Check:
      wouldChange_ = !summary.unchanged;
      // Named even when alone, so that the line says which file it is.
      if (wouldChange_) writeLine(ConsoleStream::Out, name_ + u": 振り直すと内容が変わります。");
      break;
  }
}

}  // namespace rumitaku::cli
