#include "window/form/run_messages.h"

#include "renumber/messages.h"
#include "window/form/message_lines.h"

namespace rumitaku::form {

void RunMessages::finish() {
  if (!success_) return;
  const std::u16string text = *std::move(success_);
  success_.reset();
  show(text, {}, MessageIcon::Information);
}

void RunMessages::showMessage(const std::u16string& text, MessageIcon icon) {
  if (icon == MessageIcon::Information) {
    finish();
    success_ = text;
    return;
  }
  show(text, {}, icon);
}

void RunMessages::setBusy(bool on) { window_.setBusy(on); }

void RunMessages::showSummary(const RunSummary& summary) {
  if (!success_) return;
  const std::u16string text = *std::move(success_) + u"\r\n" + summaryLine(summary, false);
  success_.reset();
  show(text, successDetails(summary), MessageIcon::Information);
}

void RunMessages::show(const std::u16string& text, std::u16string details, MessageIcon icon) {
  const auto fits = [this](std::u16string_view line) { return window_.fitsMessageLine(line); };
  window_.showBox({.shown = brokenToFit(text, paths_, fits),
                   .whole = text,
                   .details = std::move(details),
                   .icon = icon});
}

}  // namespace rumitaku::form
