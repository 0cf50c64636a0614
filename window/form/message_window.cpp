#include "window/form/message_window.h"

#include <algorithm>

#include "renumber/messages.h"

namespace rumitaku::form {

std::u16string copiedText(const BoxMessage& box) {
  if (box.details.empty()) return box.whole;
  return box.whole + u"\r\n\r\n" + box.details;
}

std::u16string firstLinesOf(std::u16string_view details, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t line = 0; line < count; ++line) {
    end = details.find(u'\n', end);
    if (end == std::u16string_view::npos) return std::u16string(details);
    ++end;
  }
  // The details end without a line end, so what is left is one line more than its ends.
  const std::u16string_view rest = details.substr(end);
  const auto more = static_cast<long long>(std::count(rest.begin(), rest.end(), u'\n')) + 1;
  return std::u16string(details.substr(0, end)) + u"…ほか " + decimal(more) +
         u" 行（Ctrl+C ですべてコピーできます）";
}

}  // namespace rumitaku::form
