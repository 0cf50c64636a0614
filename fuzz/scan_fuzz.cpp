// The scan on any text: it fails only with its own failure, the flag moves
// subroutines between the lists and nothing else, and names are clean.
#include <algorithm>
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "renumber/failure.h"
#include "renumber/scan.h"
#include "renumber/text_ops.h"

namespace rumitaku::fuzz {
namespace {

std::optional<EventLists> scanned(std::u16string_view text, bool replaceSubroutines) {
  try {
    return scanConditionalEvents(text, replaceSubroutines);
  } catch (const RenumberFailure&) {
    return std::nullopt;
  }
}

void checkNames(const std::vector<std::u16string>& names) {
  for (const std::u16string& name : names) {
    FUZZ_CHECK(name.find(u'\t') == std::u16string::npos);
    FUZZ_CHECK(name.empty() || (name.front() != u' ' && name.back() != u' '));
  }
}

}  // namespace
}  // namespace rumitaku::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  const std::u16string text = fuzz::decodedPrefix(fuzz::asBytes(data, size));
  const auto kept = fuzz::scanned(text, false);
  const auto replaced = fuzz::scanned(text, true);
  FUZZ_CHECK(kept.has_value() == replaced.has_value());
  if (!kept) return 0;
  FUZZ_CHECK(kept->subroutines == replaced->subroutines);
  std::vector<std::u16string> all = kept->targets;
  all.insert(all.end(), kept->subroutines.begin(), kept->subroutines.end());
  std::vector<std::u16string> both = replaced->targets;
  std::sort(all.begin(), all.end());
  std::sort(both.begin(), both.end());
  FUZZ_CHECK(all == both);
  // Every event holds its own "Condition {"; the seams cannot make one.
  FUZZ_CHECK(replaced->targets.size() <= countOccurrences(text, kEventTest1));
  fuzz::checkNames(replaced->targets);
  return 0;
}
