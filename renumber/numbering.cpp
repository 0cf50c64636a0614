#include "renumber/numbering.h"

#include <limits>
#include <unordered_set>

#include "renumber/failure.h"
#include "renumber/messages.h"

namespace rumitaku {
namespace {

// The counter of the numbering is 16 bits wide; counting past it is a failure.
std::int16_t increment(std::int16_t counter) {
  if (counter == std::numeric_limits<std::int16_t>::max()) {
    throw RenumberFailure(std::u16string(kCounterOverflow));
  }
  return static_cast<std::int16_t>(counter + 1);
}

}  // namespace

std::u16string formatId(long long number) {
  std::u16string digits = decimal(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), u'0');
  return std::u16string(kIdPrefix) + digits;
}

std::optional<std::vector<IdAssignment>> planIds(const EventLists& lists, int startNumber,
                                                 bool replaceSubroutines) {
  const bool skipSubroutineIds = !replaceSubroutines && !lists.subroutines.empty();
  std::unordered_set<std::u16string_view> subroutineNames;
  if (skipSubroutineIds) subroutineNames.insert(lists.subroutines.begin(), lists.subroutines.end());
  std::vector<IdAssignment> plan;
  plan.reserve(lists.targets.size());
  auto counter = static_cast<std::int16_t>(startNumber - 1);
  for (const std::u16string& target : lists.targets) {
    counter = increment(counter);
    while (skipSubroutineIds && subroutineNames.contains(formatId(counter))) {
      counter = increment(counter);
    }
    if (counter > kMaxId) return std::nullopt;
    plan.push_back({target, formatId(counter)});
  }
  return plan;
}

}  // namespace rumitaku
