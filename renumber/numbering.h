// The ID plan: which CE_ identifier each target gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumitaku {

// The result of the scan, in file order; a name that occurs twice is listed twice.
struct EventLists {
  std::vector<std::u16string> targets;
  std::vector<std::u16string> subroutines;
};

// One old name and the identifier it gets, in the order of the targets.
struct IdAssignment {
  std::u16string oldName;
  std::u16string newId;
  // Where the rewrite put the identifier in the text: the wrapped name's
  // occurrences that its replace-all replaced. Zero in a plan not yet applied.
  std::size_t places = 0;
  // The lines (from 1) where the first kPlaceLinesKept of them start, in text
  // order: enough to tell a replacement in dialogue or a file name at a glance.
  std::vector<std::size_t> placeLines = {};
};

inline constexpr std::size_t kPlaceLinesKept = 3;

inline constexpr std::u16string_view kIdPrefix = u"CE_";
inline constexpr std::int16_t kMaxId = 9999;

// "CE_" and the number padded with zeros to at least four digits.
std::u16string formatId(long long number);

// The identifier of each target in order, skipping those of subroutines that
// keep their names; nullopt when a number would pass kMaxId.
// Throws a ProblemError (CounterOverflow) when the 16-bit counter overflows.
std::optional<std::vector<IdAssignment>> planIds(const EventLists& lists, int startNumber,
                                                 bool replaceSubroutines);
// The same, the targets' names moved into the plan.
std::optional<std::vector<IdAssignment>> planIds(EventLists&& lists, int startNumber,
                                                 bool replaceSubroutines);

// What a plan that would pass kMaxId is told with: how many targets there
// are, the highest start number whose plan ends at kMaxId or below (none
// when no start fits them), and how many numbers up to kMaxId kept
// subroutines' identifiers take from the targets.
struct LimitFacts {
  std::size_t targets = 0;
  std::optional<int> highestStart = std::nullopt;
  std::size_t takenBySubroutines = 0;
};
// Of the targets only their number is read.
LimitFacts limitFacts(const EventLists& lists, bool replaceSubroutines);

}  // namespace rumitaku
