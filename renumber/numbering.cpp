/*
 * Plans the identifiers with one counter that goes up by one for each target and jumps over
 * numbers that kept subroutines hold. Both forms of planIds run the same template, which copies or
 * moves the names. limitFacts assigns nothing: it walks the same table of taken numbers, so the
 * start it reports agrees with what a plan accepts. That table is filled only when subroutines
 * keep their names and there are some.
 */
#include "renumber/numbering.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "renumber/decimal.h"
#include "renumber/problem.h"

namespace rumitaku {
namespace {

// The counter of the numbering is 16 bits wide; counting past it is a failure.
std::int16_t increment(std::int16_t counter) {
  // The sum is made in int, so without this test 32767 + 1 would be cast back to -32768 and the
  // numbering would go on below zero.
  if (counter == std::numeric_limits<std::int16_t>::max()) {
    throw ProblemError(CounterOverflow{});
  }
  return static_cast<std::int16_t>(counter + 1);
}

// The counters whose identifiers are names of subroutines: "CE_" and the
// number as formatId writes it, no other spelling.
std::vector<bool> countersNamed(const std::vector<std::u16string>& subroutines) {
  // One flag for each value from 0 to 32767, so a counter that is not negative can index it
  // without a check.
  std::vector<bool> named(std::size_t{std::numeric_limits<std::int16_t>::max()} + 1, false);
  for (const std::u16string& name : subroutines) {
    // The min matters for names shorter than the prefix, as substr throws when it starts past the
    // end.
    const std::u16string_view digits =
        std::u16string_view(name).substr(std::min(name.size(), kIdPrefix.size()));
    if (!name.starts_with(kIdPrefix) || digits.empty() || digits.size() > 5) continue;
    long long number = 0;
    for (const char16_t digit : digits) {
      number = digit >= u'0' && digit <= u'9' ? number * 10 + (digit - u'0') : -1;
      if (number < 0) break;
    }
    // Formatting the number again rejects other spellings: "CE_00012" reads as 12, but formatId
    // gives "CE_0012", so 12 stays free.
    if (number >= 0 && static_cast<std::size_t>(number) < named.size() &&
        formatId(number) == name) {
      named[static_cast<std::size_t>(number)] = true;
    }
  }
  return named;
}

// The plan of lists, whose targets are moved into it where lists may be
// taken apart.
template <class Lists>
std::optional<std::vector<IdAssignment>> planIdsOf(Lists&& lists, int startNumber,
                                                   bool replaceSubroutines) {
  const bool skipSubroutineIds = !replaceSubroutines && !lists.subroutines.empty();
  const std::vector<bool> named =
      skipSubroutineIds ? countersNamed(lists.subroutines) : std::vector<bool>();
  std::vector<IdAssignment> plan;
  plan.reserve(lists.targets.size());
  // One below the start, since each target counts up before it takes a number.
  auto counter = static_cast<std::int16_t>(startNumber - 1);
  for (auto& target : lists.targets) {
    counter = increment(counter);
    // Tested again after each step, so a run of taken numbers is passed: from start 1 with CE_0002
    // and CE_0003 kept, three targets get 1, 4 and 5. The table has no negative numbers, so those
    // are looked up by their spelling.
    while (skipSubroutineIds &&
           (counter >= 0 ? named[static_cast<std::size_t>(counter)]
                         : std::find(lists.subroutines.begin(), lists.subroutines.end(),
                                     formatId(counter)) != lists.subroutines.end())) {
      counter = increment(counter);
    }
    // Checked after the skipping, which can itself pass the limit. The whole plan is dropped then,
    // and names already moved into it are lost to the caller's lists.
    if (counter > kMaxId) return std::nullopt;
    if constexpr (std::is_const_v<std::remove_reference_t<Lists>>) {
      plan.push_back({.oldName = target, .newId = formatId(counter)});
    } else {
      plan.push_back({.oldName = std::move(target), .newId = formatId(counter)});
    }
  }
  return plan;
}

}  // namespace

std::u16string formatId(long long number) {
  if (number >= 0 && number <= 9999) {
    // The usual case, short enough to need no memory of its own.
    std::u16string id(kIdPrefix.size() + 4, u'0');
    std::copy(kIdPrefix.begin(), kIdPrefix.end(), id.begin());
    // Digits go in from the right over the zeros: 42 gives "CE_0042", and 0 writes nothing and
    // leaves "CE_0000".
    for (std::size_t at = id.size(); number != 0; number /= 10) {
      id[--at] = static_cast<char16_t>(u'0' + number % 10);
    }
    return id;
  }
  std::u16string digits = decimal(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), u'0');
  return std::u16string(kIdPrefix) + digits;
}

LimitFacts limitFacts(const EventLists& lists, bool replaceSubroutines) {
  LimitFacts facts{.targets = lists.targets.size(), .highestStart = std::nullopt};
  const std::vector<bool> named = !replaceSubroutines && !lists.subroutines.empty()
                                      ? countersNamed(lists.subroutines)
                                      : std::vector<bool>();
  auto taken = [&named](int number) {
    return !named.empty() && named[static_cast<std::size_t>(number)];
  };
  for (int number = 0; number <= kMaxId; ++number) {
    if (taken(number)) ++facts.takenBySubroutines;
  }
  // The highest start is the lowest of the top free numbers that the targets need.
  std::size_t free = 0;
  // With three targets and 9998 taken, the free numbers from the top are 9999, 9997 and 9996, so
  // the highest start is 9996. Without targets, or with too few free numbers, it stays empty.
  for (int number = kMaxId; number >= 0 && facts.targets > 0; --number) {
    if (taken(number)) continue;
    if (++free == facts.targets) {
      facts.highestStart = number;
      break;
    }
  }
  return facts;
}

std::optional<std::vector<IdAssignment>> planIds(const EventLists& lists, int startNumber,
                                                 bool replaceSubroutines) {
  return planIdsOf(lists, startNumber, replaceSubroutines);
}

std::optional<std::vector<IdAssignment>> planIds(EventLists&& lists, int startNumber,
                                                 bool replaceSubroutines) {
  return planIdsOf(std::move(lists), startNumber, replaceSubroutines);
}

}  // namespace rumitaku
