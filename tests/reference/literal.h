// The rules of the scan and of the name checks read literally, one step
// after the other and quadratic where the rule is: what the product's byte
// stages are compared with, and what the UTF-16 pipeline runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/numbering.h"
#include "renumber/problem.h"

namespace rumitaku::reference {

// The header replaced by the seam in a copy, the copy cut at every seam, each
// piece tested and its name taken; nullopt where the scan must fail.
std::optional<EventLists> literalScan(std::u16string_view text, bool replaceSubroutines);

// The same lists with the line (from 1) where each event's piece starts.
struct ScannedEvents {
  EventLists lists;
  std::vector<std::size_t> targetLines;
  std::vector<std::size_t> subroutineLines;
};
std::optional<ScannedEvents> literalScanWithLines(std::u16string_view text,
                                                  bool replaceSubroutines);

// Which rule of the name checks a case breaks first, and the names it reports.
struct NameConflict {
  std::u16string first;
  std::u16string second;  // empty for a duplicate
};

// 1. a non-empty name standing twice among the targets and the subroutines
//    that keep their names, reported at its second place;
// 2. a non-empty target inside a different name of either list that itself
//    stands in the text: the first such target, then the first such name.
std::optional<NameConflict> literalNameConflict(std::u16string_view text, const EventLists& lists,
                                                bool replaceSubroutines);

// The warning the run shows for that conflict.
std::u16string warningOf(const NameConflict& conflict);

// The same as facts, with the lines of where its events stand: every
// event in play of a name that stands twice; the target and the name it
// stands inside.
Problem warningWithLinesOf(const NameConflict& conflict, const ScannedEvents& events,
                           bool replaceSubroutines);

// The warning when the numbering passes 9999: every start from 9999 down
// numbered out, one after the other.
Problem literalLimitWarning(const EventLists& lists, bool replaceSubroutines);

}  // namespace rumitaku::reference
