// The one-pass assignment against the literal reference on the same text and
// lists: the same result, the same identifiers, the same failure. The first
// byte chooses the start number and the subroutine option, and its high bits
// bend the case towards the ways it leaves the single pass.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/text_and_lists.h"
#include "renumber/numbering.h"
#include "tests/reference/assign_literal.h"
#include "tests/reference/assign_one_pass.h"
#include "tests/reference/assign_result.h"
#include "tests/reference/failure.h"

namespace rumitaku::fuzz {
namespace {

constexpr std::array<int, 8> kStartNumbers{0, 1, 7, 9990, 9998, 9999, 42, 5000};

std::optional<AssignResult> attempt(AssignResult (*assign)(ScenarioText, const EventLists&, int,
                                                           bool),
                                    const TextAndLists& c, int start, bool replace) {
  try {
    return assign(c.text, c.lists, start, replace);
  } catch (const RenumberFailure&) {
    return std::nullopt;
  } catch (const ProblemError&) {
    return std::nullopt;
  }
}

// Touching spans, the marker in the text, a name holding the end of the
// marker, a name holding two others around an identifier.
void bend(TextAndLists& c, unsigned bits, int start) {
  std::vector<std::u16string>& targets = c.lists.targets;
  if (targets.empty()) return;
  const std::u16string first = targets.front();
  const std::u16string last = targets.back();
  if (bits & 1) c.text += first + last;
  if (bits & 2) c.text += std::u16string(kMarker) + last + std::u16string(kMarker);
  if (bits & 4) targets.push_back(std::u16string(kMarker.substr(2)) + first);
  if (bits & 8) targets.insert(targets.begin(), last + formatId(start) + first);
}

// Each target with a marker character can multiply the text (a target ▲
// turns every ▲ into three), for both algorithms alike; a few of them keep
// the text small enough to compare.
void keepFewMarkerTargets(std::vector<std::u16string>& targets) {
  int kept = 0;
  std::erase_if(targets, [&](const std::u16string& target) {
    return target.find_first_of(kMarker) != std::u16string::npos && ++kept > 4;
  });
}

bool samePlan(const std::vector<IdAssignment>& a, const std::vector<IdAssignment>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].oldName != b[i].oldName || a[i].newId != b[i].newId) return false;
  }
  return true;
}

}  // namespace
}  // namespace rumitaku::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  if (size == 0) return 0;
  fuzz::TextAndLists c = fuzz::textAndListsOf(fuzz::asBytes(data + 1, size - 1));
  const int start = fuzz::kStartNumbers[(data[0] >> 1) & 7];
  const bool replace = (data[0] & 1) != 0;
  fuzz::bend(c, data[0] >> 4u, start);
  fuzz::keepFewMarkerTargets(c.lists.targets);
  const auto literal = fuzz::attempt(&assignIds, c, start, replace);
  const auto onePass = fuzz::attempt(&assignIdsOnePass, c, start, replace);
  FUZZ_CHECK(literal.has_value() == onePass.has_value());
  if (!literal) return 0;
  FUZZ_CHECK(literal->limitExceeded == onePass->limitExceeded);
  FUZZ_CHECK(literal->text == onePass->text);
  FUZZ_CHECK(fuzz::samePlan(literal->plan, onePass->plan));
  return 0;
}
