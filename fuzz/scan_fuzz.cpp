// The product's byte scan on any text against a literal reading of its
// rules: the header turned into a seam in a copy, the copy cut at every seam,
// each piece tested and its name taken. The same lists for both flags, and
// the same failure.
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "tests/reference/literal.h"
#include "tests/support/byte_stages.h"

namespace rumitaku::fuzz {
namespace {

bool same(const std::optional<EventLists>& a, const std::optional<EventLists>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->targets == b->targets && a->subroutines == b->subroutines);
}

}  // namespace
}  // namespace rumitaku::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  const std::u16string text = fuzz::decodedPrefix(fuzz::asBytes(data, size));
  for (const bool replaceSubroutines : {false, true}) {
    FUZZ_CHECK(fuzz::same(test::scanWithBytes(text, replaceSubroutines),
                          reference::literalScan(text, replaceSubroutines)));
  }
  return 0;
}
