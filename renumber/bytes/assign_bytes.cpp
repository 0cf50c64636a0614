#include "renumber/bytes/assign_bytes.h"

#include <algorithm>

#include "renumber/bytes/code_walk.h"
#include "renumber/codec/cp932.h"
#include "renumber/numbering.h"
#include "renumber/text/assign.h"

// The same reasoning as the single pass over UTF-16 text, on characters that
// are one or two bytes long: occurrences are found only at character starts,
// so the spans cover the same characters, and byte positions keep their order.
namespace rumitaku::bytes {
namespace {

const std::string& markerBytes() {
  static const std::string bytes = [] {
    std::string encoded;
    encodeCp932(kMarker, encoded);
    return encoded;
  }();
  return bytes;
}

const std::u16string& markerCodes() {
  static const std::u16string codes = codesOf(markerBytes());
  return codes;
}

// Between two wrapped spans, the rewrite pass sees an original character, the
// identifiers written so far and another original character; a target spelled
// like that would be matched there, around the markers of its neighbours.
bool holdsInnerIdentifier(std::u16string_view codes) {
  constexpr std::size_t kIdLength = 7;  // CE_ and four digits; no plan goes beyond 9999
  for (std::size_t at = codes.find(kIdPrefix, 1); at != std::u16string_view::npos;
       at = codes.find(kIdPrefix, at + 1)) {
    if (at + kIdLength < codes.size()) return true;
  }
  return false;
}

bool targetsFitOnePass(const std::vector<std::u16string>& codes) {
  return std::none_of(codes.begin(), codes.end(), [](const std::u16string& target) {
    return target.find_first_of(markerCodes()) != std::u16string::npos ||
           holdsInnerIdentifier(target);
  });
}

bool anyTargetTwice(const NameAutomaton& automaton, std::size_t targetCount) {
  for (std::size_t t = 0; t < targetCount; ++t) {
    const NameAutomaton::Node node = automaton.nodeOfName(t);
    if (node != NameAutomaton::kRoot && automaton.nameAt(node) != t) return true;
  }
  return false;
}

// The occurrences in text order (the last byte and the target of each), and
// byTarget[first[t] .. first[t + 1]) the indices of target t's, in text order.
struct Occurrences {
  std::vector<std::uint32_t> ends;
  std::vector<std::uint32_t> targets;
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> byTarget;
};

// The automaton knows the marker as one more name after the targets; nullopt
// when the text holds it.
std::optional<Occurrences> findOccurrences(std::string_view text, const NameAutomaton& automaton,
                                           const NameBeginnings& beginnings,
                                           std::size_t targetCount) {
  Occurrences result;
  bool holdsMarker = false;
  forEachCodeState(automaton, beginnings, text, [&](std::size_t i, NameAutomaton::Node state) {
    const std::uint32_t name = automaton.nameAt(state);
    if (name == NameAutomaton::kNoName) return;
    if (name == targetCount) {
      holdsMarker = true;
      return;
    }
    result.ends.push_back(static_cast<std::uint32_t>(i));
    result.targets.push_back(name);
  });
  if (holdsMarker) return std::nullopt;
  result.first.assign(targetCount + 1, 0);
  for (std::uint32_t target : result.targets) ++result.first[target + 1];
  for (std::size_t t = 1; t <= targetCount; ++t) result.first[t] += result.first[t - 1];
  std::vector<std::uint32_t> fill(result.first.begin(), result.first.end() - 1);
  result.byTarget.resize(result.ends.size());
  for (std::size_t k = 0; k < result.ends.size(); ++k) {
    result.byTarget[fill[result.targets[k]]++] = static_cast<std::uint32_t>(k);
  }
  return result;
}

// Target t wraps, left to right, its occurrences that overlap no span wrapped
// before; two different names, neither inside the other, overlap only across
// an end, so testing the first and the last byte is enough.
std::vector<Span> claimSpans(std::size_t textSize, const std::vector<std::string>& targets,
                             const Occurrences& occurrences) {
  std::vector<std::uint64_t> covered((textSize + 63) / 64, 0);
  auto isCovered = [&](std::size_t i) { return (covered[i / 64] >> (i % 64)) & 1; };
  std::vector<std::uint8_t> claimed(occurrences.ends.size(), 0);
  for (std::size_t t = 0; t < targets.size(); ++t) {
    const std::size_t length = targets[t].size();
    for (std::uint32_t k = occurrences.first[t]; k < occurrences.first[t + 1]; ++k) {
      const std::uint32_t occurrence = occurrences.byTarget[k];
      const std::size_t last = occurrences.ends[occurrence];
      const std::size_t start = last + 1 - length;
      if (isCovered(start) || isCovered(last)) continue;
      for (std::size_t i = start; i <= last; ++i) covered[i / 64] |= std::uint64_t{1} << (i % 64);
      claimed[occurrence] = 1;
    }
  }
  // Occurrences are in the order of their ends; claimed spans never overlap,
  // so that is also the order of their starts.
  std::vector<Span> spans;
  for (std::size_t k = 0; k < claimed.size(); ++k) {
    if (!claimed[k]) continue;
    const std::uint32_t target = occurrences.targets[k];
    spans.push_back(
        {static_cast<std::uint32_t>(occurrences.ends[k] + 1 - targets[target].size()), target});
  }
  return spans;
}

bool anySpansTouch(const std::vector<Span>& spans, const std::vector<std::string>& targets) {
  for (std::size_t k = 1; k < spans.size(); ++k) {
    if (spans[k - 1].start + targets[spans[k - 1].target].size() == spans[k].start) return true;
  }
  return false;
}

}  // namespace

std::optional<std::vector<Span>> wrappedSpans(std::string_view joined,
                                              const std::vector<std::string>& targets) {
  if (joined.size() >= UINT32_MAX) return std::nullopt;
  std::vector<std::u16string> codes;
  codes.reserve(targets.size() + 1);
  for (const std::string& target : targets) codes.push_back(codesOf(target));
  if (!targetsFitOnePass(codes)) return std::nullopt;
  codes.push_back(markerCodes());
  const NameAutomaton automaton(std::vector<std::u16string_view>(codes.begin(), codes.end()));
  if (automaton.hasNameInsideName() || anyTargetTwice(automaton, targets.size())) {
    return std::nullopt;
  }
  std::vector<std::string_view> names(targets.begin(), targets.end());
  names.push_back(markerBytes());
  const auto occurrences =
      findOccurrences(joined, automaton, NameBeginnings(names), targets.size());
  if (!occurrences) return std::nullopt;
  std::vector<Span> spans = claimSpans(joined.size(), targets, *occurrences);
  if (anySpansTouch(spans, targets)) return std::nullopt;
  return spans;
}

}  // namespace rumitaku::bytes
