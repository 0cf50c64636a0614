#include "cli/console_notifier.h"

#include "cli/console.h"
#include "renumber/codec/cp932.h"
#include "renumber/text/text_search.h"

namespace rumitaku::cli {

void ConsoleNotifier::showMessage(const std::u16string& text, MessageIcon icon) {
  std::u16string lines = text;
  replaceAll(lines, u"\r\n", u"\n");
  writeLine(icon == MessageIcon::Information ? ConsoleStream::Out : ConsoleStream::Err, lines);
}

void ConsoleNotifier::setBusy(bool) {}

void ConsoleNotifier::showPlan(const std::vector<IdAssignment>& plan) {
  for (const IdAssignment& assignment : plan) {
    writeLine(ConsoleStream::Out, toDisplayText(assignment.oldName) + u"\t" + assignment.newId);
  }
}

}  // namespace rumitaku::cli
