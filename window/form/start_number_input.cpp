/*
 * Filters and converts the typed text in one pass, one UTF-16 unit at a time.
 */
#include "window/form/start_number_input.h"

namespace rumitaku::form {
namespace {

bool isControlCharacter(char16_t c) { return c < u'\u0020' || (c >= u'\u007F' && c < u'\u00A0'); }

}  // namespace

std::u16string startNumberInput(std::u16string_view typed) {
  std::u16string taken;
  taken.reserve(typed.size());
  for (const char16_t c : typed) {
    if (isControlCharacter(c)) continue;
    // The full-width digits are consecutive, so u'３' - u'０' is 3 and becomes u'3'.
    taken += (c >= u'０' && c <= u'９') ? static_cast<char16_t>(c - u'０' + u'0') : c;
  }
  return taken;
}

}  // namespace rumitaku::form
