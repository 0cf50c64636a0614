/*
 * Gives each target the next free identifier by counting up from the start number and comparing
 * whole identifiers with the kept names. Start 1 with CE_0002 kept gives two targets CE_0001 and
 * CE_0003.
 */
#include "tests/reference/numbering_literal.h"

#include <set>

#include "renumber/messages.h"
#include "tests/reference/failure.h"

namespace rumitaku::reference {
namespace {

constexpr int kLastId = 9999;
constexpr int kLastCount = 32767;

int countedOn(int counter) {
  if (counter == kLastCount) throw RenumberFailure(std::u16string(kCounterOverflow));
  return counter + 1;
}

}  // namespace

std::u16string literalId(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  std::u16string id = u"CE_";
  for (const char digit : digits) id += static_cast<char16_t>(digit);
  return id;
}

std::optional<std::vector<IdAssignment>> literalPlan(const EventLists& lists, int startNumber,
                                                     bool replaceSubroutines) {
  // Comparing with every name and starting again at each equal one stops
  // where the identifier equals none of them.
  const std::set<std::u16string> keptNames =
      replaceSubroutines
          ? std::set<std::u16string>()
          : std::set<std::u16string>(lists.subroutines.begin(), lists.subroutines.end());
  std::vector<IdAssignment> plan;
  // One below the start, because the loop counts before it assigns.
  int counter = startNumber - 1;
  for (const std::u16string& target : lists.targets) {
    counter = countedOn(counter);
    while (keptNames.contains(literalId(counter))) counter = countedOn(counter);
    // Checked only after the skipping, so start 10000 returns nullopt here, while start 32768
    // already throws in countedOn. Without targets the plan is empty whatever the start.
    if (counter > kLastId) return std::nullopt;
    plan.push_back({target, literalId(counter)});
  }
  return plan;
}

}  // namespace rumitaku::reference
