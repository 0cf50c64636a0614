// The name checks against a literal reading of their rules, on any text and
// lists; the first byte's lowest bit is the subroutine option.
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/text_and_lists.h"
#include "renumber/codec/cp932.h"
#include "renumber/text/name_check.h"

namespace rumitaku::fuzz {
namespace {

// Which rule, and the names it reports; compared with the warning's text.
struct Conflict {
  std::u16string first;
  std::u16string second;  // empty for a duplicate
};

// 1. a non-empty name standing twice among the targets and the subroutines
//    that keep their names, reported at its second place;
// 2. a non-empty target inside a different name of either list that itself
//    stands in the text: the first such target, then the first such name.
std::optional<Conflict> literalConflict(std::u16string_view text, const EventLists& lists,
                                        bool replaceSubroutines) {
  std::vector<std::u16string> inPlay = lists.targets;
  if (!replaceSubroutines) {
    inPlay.insert(inPlay.end(), lists.subroutines.begin(), lists.subroutines.end());
  }
  for (std::size_t i = 0; i < inPlay.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (!inPlay[i].empty() && inPlay[i] == inPlay[j]) return Conflict{inPlay[i], {}};
    }
  }
  std::vector<std::u16string> all = lists.targets;
  all.insert(all.end(), lists.subroutines.begin(), lists.subroutines.end());
  for (const std::u16string& target : lists.targets) {
    if (target.empty()) continue;
    for (const std::u16string& other : all) {
      if (other != target && other.find(target) != std::u16string::npos &&
          text.find(other) != std::u16string_view::npos) {
        return Conflict{target, other};
      }
    }
  }
  return std::nullopt;
}

// Whether the warning names the conflict's names, quoted as shown, in order.
bool names(const std::u16string& warning, const Conflict& conflict) {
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
  const auto warning = findNameConflict(c.text, c.lists, replaceSubroutines);
  const auto expected = fuzz::literalConflict(c.text, c.lists, replaceSubroutines);
  FUZZ_CHECK(warning.has_value() == expected.has_value());
  if (warning) {
    FUZZ_CHECK(warning->ends_with(u"作業を中止します。"));
    FUZZ_CHECK(fuzz::names(*warning, *expected));
  }
  return 0;
}
