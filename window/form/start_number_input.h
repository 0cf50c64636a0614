// What txtStartNo takes from the keyboard, the input method, a paste or a drop.
#pragma once

#include <string>
#include <string_view>

namespace rumitaku::form {

// The text as the field holds it, so the field shows what a run will use:
// full-width digits (as typed with the input method on) become ASCII digits,
// and control characters (tabs, line ends of a paste) are dropped. Everything
// else stays, since the run itself judges what was typed.
std::u16string startNumberInput(std::u16string_view typed);

}  // namespace rumitaku::form
