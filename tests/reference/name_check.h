// Names that plain replace-all cannot rename faithfully, checked on UTF-16
// text: what the byte pipeline's checks (renumber/bytes/) are compared with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "renumber/shared_types.h"

namespace rumitaku {

// Before numbering: the warning for the first of these, in this order, or nullopt.
// 1. A non-empty name standing twice among the targets and the subroutines that
//    keep their names (its second place in that order is the one reported).
// 2. A non-empty target that occurs inside a different name of either list
//    that itself occurs in the text (the first target, then the first such name).
std::optional<std::u16string> findNameConflict(std::u16string_view text, const EventLists& lists,
                                               bool replaceSubroutines);

// After numbering: the warning when the rewritten text holds the marker more
// often than the scenario did, or nullopt.
std::optional<std::u16string> findLeftoverMarkers(std::size_t markersBefore,
                                                  std::u16string_view rewritten);

}  // namespace rumitaku
