// The product's byte name checks against a literal reading of their rules,
// on any text and lists; the first byte's lowest bit is the subroutine option.
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/text_and_lists.h"
#include "renumber/codec/cp932.h"
#include "tests/reference/literal.h"
#include "tests/support/byte_stages.h"

namespace rumitaku::fuzz {
namespace {

// Whether the warning names the conflict's names, quoted as shown, in order.
bool names(const std::u16string& warning, const reference::NameConflict& conflict) {
  const auto quoted = [](std::u16string_view name) { return u"「" + toDisplayText(name) + u"」"; };
  const std::size_t first = warning.find(quoted(conflict.first));
  if (first == std::u16string::npos) return false;
  return conflict.second.empty() ||
         warning.find(quoted(conflict.second), first + 1) != std::u16string::npos;
}

}  // namespace
}  // namespace rumitaku::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  if (size == 0) return 0;
  const fuzz::TextAndLists c = fuzz::textAndListsOf(fuzz::asBytes(data + 1, size - 1));
  const bool replaceSubroutines = (data[0] & 1) != 0;
  const auto warning = test::nameConflictWithBytes(c.text, c.lists, replaceSubroutines);
  const auto expected = reference::literalNameConflict(c.text, c.lists, replaceSubroutines);
  FUZZ_CHECK(warning.has_value() == expected.has_value());
  if (warning) {
    FUZZ_CHECK(warning->ends_with(u"作業を中止します。"));
    FUZZ_CHECK(fuzz::names(*warning, *expected));
  }
  return 0;
}
