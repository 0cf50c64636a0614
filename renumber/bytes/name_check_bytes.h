// The name checks of the run on the joined bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/scan_bytes.h"
#include "renumber/problem.h"

namespace rumitaku::bytes {

struct NameCheck {
  // DuplicateName or OverlappingNames, with the lines of their events.
  std::optional<Problem> warning;
  // No name, target or subroutine, stands inside a different one.
  bool namesApart = false;
};

// The warning the name checks give for the decoded text and lists; the
// text and the names end their lines in lineEnd.
NameCheck checkNames(std::string_view text, const ByteEventLists& lists, bool replaceSubroutines,
                     std::string_view lineEnd = kJoinedLineEnd);

}  // namespace rumitaku::bytes
