// Finding the conditional events of a scenario by a handful of fixed texts, on
// UTF-16 text: the pipeline the byte scan (renumber/bytes/) is compared with.
#pragma once

#include <string_view>

#include "renumber/shared_types.h"

namespace rumitaku {

// The end of the line that opens the conditional-event section.
inline constexpr std::u16string_view kSectionHeader = u"ConditionalEvent {\u0001";
// The seam between two events: "\t\t}" ending a line, then a line of "\t}".
inline constexpr std::u16string_view kBlockEnd = u"\t\t}\u0001\t}\u0001";
inline constexpr std::u16string_view kEventTest1 = u"Condition {";
inline constexpr std::u16string_view kEventTest2 = u"Logic";
inline constexpr std::u16string_view kSubroutineMark = u"SubRoutine\t: YES";
inline constexpr char16_t kNameEnd = u'{';

// Lists the names to renumber and the names of the subroutines, in file order.
// Throws RenumberFailure for an event piece that starts with its brace.
EventLists scanConditionalEvents(std::u16string_view text, bool replaceSubroutines);

}  // namespace rumitaku
