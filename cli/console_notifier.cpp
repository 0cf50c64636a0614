#include "cli/console_notifier.h"

#include "cli/console.h"
#include "renumber/codec/cp932.h"
#include "renumber/messages.h"
#include "renumber/text/text_search.h"

namespace rumitaku::cli {

ConsoleNotifier::ConsoleNotifier(std::u16string label, bool dryRun)
    : label_(std::move(label)), dryRun_(dryRun) {}

std::u16string ConsoleNotifier::labelled(const std::u16string& text) const {
  return label_.empty() ? text : label_ + u": " + text;
}

void ConsoleNotifier::showMessage(const std::u16string& text, MessageIcon icon) {
  std::u16string lines = text;
  replaceAll(lines, u"\r\n", u"\n");
  if (icon == MessageIcon::Information) {
    writeLine(ConsoleStream::Out, lines);  // it names the new file already
  } else {
    writeLine(ConsoleStream::Err, labelled(lines));
  }
}

void ConsoleNotifier::setBusy(bool) {}

void ConsoleNotifier::showPlan(const std::vector<IdAssignment>& plan) {
  if (!label_.empty()) writeLine(ConsoleStream::Out, u"==> " + label_ + u" <==");
  for (const IdAssignment& assignment : plan) {
    writeLine(ConsoleStream::Out, toDisplayText(assignment.oldName) + u"\t" + assignment.newId);
  }
}

void ConsoleNotifier::showSummary(const RunSummary& summary) {
  const std::u16string line = summaryLine(summary, dryRun_);
  if (dryRun_) {
    writeLine(ConsoleStream::Err, labelled(line));
  } else {
    writeLine(ConsoleStream::Out, line);
  }
}

}  // namespace rumitaku::cli
