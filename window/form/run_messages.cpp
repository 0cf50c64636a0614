#include "window/form/run_messages.h"

#include "renumber/messages.h"
#include "window/form/message_lines.h"

namespace rumitaku::form {

void RunMessages::showMessage(const std::u16string& text, MessageIcon icon) {
  show(text, {}, icon);
}

void RunMessages::setBusy(bool on) { window_.setBusy(on); }

// A run that wrote its file says so, then what it did, with its details.
void RunMessages::showReport(const RunReport& report) {
  const std::optional<ReportBox> box = boxOf(report);
  if (!box) return;
  if (report.outcome != RunOutcome::Succeeded) return show(box->text, {}, box->icon);
  show(box->text + u"\r\n" + summaryLine(report.summary, NewFileBeside{}),
       successDetails(report.summary), box->icon);
}

void RunMessages::show(const std::u16string& text, std::u16string details, MessageIcon icon) {
  const auto fits = [this](std::u16string_view line) { return window_.fitsMessageLine(line); };
  window_.showBox({.shown = brokenToFit(text, paths_, fits),
                   .whole = text,
                   .details = std::move(details),
                   .icon = icon});
}

}  // namespace rumitaku::form
