// The scan on any text against a literal reading of its rules: the header
// turned into a seam in a copy, the copy cut at every seam, each piece tested
// and its name taken. The same lists for both flags, and the same failure.
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "renumber/failure.h"
#include "renumber/text/scan.h"

namespace rumitaku::fuzz {
namespace {

constexpr auto npos = std::u16string::npos;

std::optional<EventLists> scanned(std::u16string_view text, bool replaceSubroutines) {
  try {
    return scanConditionalEvents(text, replaceSubroutines);
  } catch (const RenumberFailure&) {
    return std::nullopt;
  }
}

std::vector<std::u16string> cutAtEverySeam(std::u16string_view text) {
  std::u16string copy(text);
  for (auto at = copy.find(kSectionHeader); at != npos;
       at = copy.find(kSectionHeader, at + kBlockEnd.size())) {
    copy.replace(at, kSectionHeader.size(), kBlockEnd);
  }
  std::vector<std::u16string> pieces;
  if (copy.empty()) return pieces;
  std::size_t start = 0;
  for (auto at = copy.find(kBlockEnd); at != npos; at = copy.find(kBlockEnd, start)) {
    pieces.push_back(copy.substr(start, at - start));
    start = at + kBlockEnd.size();
  }
  pieces.push_back(copy.substr(start));
  return pieces;
}

// nullopt where the scan must fail: an event piece that starts with its brace.
std::optional<EventLists> literalScan(std::u16string_view text, bool replaceSubroutines) {
  EventLists lists;
  for (const std::u16string& piece : cutAtEverySeam(text)) {
    if (piece.find(u"Condition {") == npos || piece.find(u"Logic") == npos) continue;
    const std::size_t brace = piece.find(u'{');
    if (brace == 0) return std::nullopt;
    std::u16string name;
    for (char16_t c : piece.substr(0, brace - 1)) {
      if (c != u'\t') name += c;
    }
    while (!name.empty() && name.back() == u' ') name.pop_back();
    while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    const bool subroutine = piece.find(u"SubRoutine\t: YES") != npos;
    if (subroutine) lists.subroutines.push_back(name);
    if (!subroutine || replaceSubroutines) lists.targets.push_back(name);
  }
  return lists;
}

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
    FUZZ_CHECK(fuzz::same(fuzz::scanned(text, replaceSubroutines),
                          fuzz::literalScan(text, replaceSubroutines)));
  }
  return 0;
}
