#include "renumber/bytes/assign_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "renumber/bytes/cp932_units.h"
#include "renumber/bytes/name_search.h"
#include "renumber/bytes/target_table.h"
#include "renumber/bytes/text_parts.h"
#include "renumber/codec/cp932.h"

// The same reasoning as the single pass over UTF-16 text, on characters that
// are one or two bytes long: occurrences are found only at character starts,
// so the spans cover the same characters, and byte positions keep their order.
namespace rumitaku::bytes {
namespace {

const std::u16string& markerCodes() {
  static const std::u16string codes = codesOf(Cp932Units::marker());
  return codes;
}

// Between two wrapped spans, the rewrite pass sees an original character, the
// identifiers written so far and another original character; a target spelled
// like that would be matched there, around the markers of its neighbours: one
// that holds "CE_" after its first character and more than seven characters
// from there (CE_ and four digits; no plan goes beyond 9999). Read on the
// characters, without decoding the target.
bool fitsOnePass(std::string_view target) {
  constexpr std::size_t kIdLength = 7;
  // The usual target holds neither the first byte of a marker character nor
  // a C after its first byte: nothing to walk.
  static const std::array<bool, 256> suspect = [] {
    std::array<bool, 256> bytes{};
    const std::string_view marker = Cp932Units::marker();
    for (std::size_t at = 0; at < marker.size(); at += charLength(marker, at, cp932Bytes())) {
      bytes[static_cast<unsigned char>(marker[at])] = true;
    }
    return bytes;
  }();
  bool plain = true;
  for (std::size_t at = 0; at < target.size() && plain; ++at) {
    const auto byte = static_cast<unsigned char>(target[at]);
    plain = !suspect[byte] && !(byte == 'C' && at > 0);
  }
  if (plain) return true;
  const Cp932Bytes& classes = cp932Bytes();
  const std::u16string& marker = markerCodes();
  std::size_t chars = 0;
  std::size_t firstPrefix = std::string_view::npos;  // the character it starts at
  for (std::size_t at = 0; at < target.size(); at += charLength(target, at, classes), ++chars) {
    if (marker.find(codeAt(target, at, classes)) != std::u16string::npos) return false;
    if (chars > 0 && firstPrefix == std::string_view::npos &&
        target.substr(at).starts_with("CE_")) {
      firstPrefix = chars;
    }
  }
  return firstPrefix == std::string_view::npos || firstPrefix + kIdLength >= chars;
}

bool targetsFitOnePass(const std::vector<std::string>& targets) {
  return std::all_of(targets.begin(), targets.end(), fitsOnePass);
}

bool anyTargetTwice(const NameAutomaton& automaton, std::size_t targetCount) {
  for (std::size_t t = 0; t < targetCount; ++t) {
    const NameAutomaton::Node node = automaton.nodeOfName(t);
    if (node != NameAutomaton::kRoot && automaton.nameAt(node) != t) return true;
  }
  return false;
}

// The occurrences in text order (the last byte and the target of each), and,
// once grouped, byTarget[first[t] .. first[t + 1]) the indices of target t's,
// in text order.
struct Occurrences {
  std::vector<std::uint32_t> ends;
  std::vector<std::uint32_t> targets;
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> byTarget;
};

// byTarget and first from the occurrences in text order.
void groupByTarget(Occurrences& result, std::size_t targetCount) {
  result.first.assign(targetCount + 1, 0);
  for (std::uint32_t target : result.targets) ++result.first[target + 1];
  for (std::size_t t = 1; t <= targetCount; ++t) result.first[t] += result.first[t - 1];
  std::vector<std::uint32_t> fill(result.first.begin(), result.first.end() - 1);
  result.byTarget.resize(result.ends.size());
  for (std::size_t k = 0; k < result.ends.size(); ++k) {
    result.byTarget[fill[result.targets[k]]++] = static_cast<std::uint32_t>(k);
  }
}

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
  return result;
}

// The names starting in [from, to), from a character start, where no name
// stands inside another: each target looked up where one may begin and a
// character starts, in text order. The beginnings know the marker too: false
// when the part holds it.
bool findSpansIn(std::string_view text, std::size_t from, std::size_t to, const TargetTable& table,
                 const NameBeginnings& beginnings, std::vector<Span>& found) {
  const std::string_view marker = Cp932Units::marker();
  // One byte beyond the part, for the pair a name begins with at its end.
  const std::string_view view = text.substr(0, std::min(text.size(), to + 1));
  const auto* const data = reinterpret_cast<const unsigned char*>(view.data());
  BeginningFinder finder(beginnings, view);
  CharStarts starts(view, from);
  for (std::size_t at = from; at < to; ++at) {
    at = finder.next(at);
    if (at >= to || (at + 1 == view.size() && !beginnings.atLast(data[at]))) break;
    if (!starts.at(at)) continue;
    if (text[at] == marker[0] && at + marker.size() <= text.size() &&
        sameBytes(text.data() + at, marker.data(), marker.size())) {
      return false;
    }
    const std::uint32_t target = table.at(text.data(), at, text.size());
    if (target == TargetTable::kNone) continue;
    found.push_back({static_cast<std::uint32_t>(at), target});
  }
  return true;
}

// The same over the whole text, in parts side by side, in text order; nullopt
// when the text holds the marker.
std::optional<std::vector<Span>> findSpansApart(std::string_view text, const TargetTable& table,
                                                const NameBeginnings& beginnings,
                                                std::size_t parts) {
  const std::vector<std::size_t> cuts = cutAfterLf(text, parts);
  std::vector<std::vector<Span>> found(cuts.size() - 1);
  std::vector<std::uint8_t> sound(found.size(), 0);
  forEachPart(found.size(), [&](std::size_t part) {
    // Filled apart from its neighbours: vectors side by side share cache lines.
    std::vector<Span> own;
    sound[part] = findSpansIn(text, cuts[part], cuts[part + 1], table, beginnings, own);
    found[part] = std::move(own);
  });
  if (std::find(sound.begin(), sound.end(), 0) != sound.end()) return std::nullopt;
  std::size_t total = 0;
  for (const std::vector<Span>& part : found) total += part.size();
  std::vector<Span> spans;
  spans.reserve(total);  // one copy, no grow
  for (std::vector<Span>& part : found) {
    spans.insert(spans.end(), part.begin(), part.end());
    std::vector<Span>().swap(part);
  }
  return spans;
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

// Where no two occurrences overlap, which is the usual case, every one is
// claimed; otherwise the targets claim theirs in list order.
std::vector<Span> spansOf(std::size_t textSize, const std::vector<std::string>& targets,
                          Occurrences& occurrences) {
  const std::vector<std::uint32_t>& ends = occurrences.ends;
  auto startOf = [&](std::size_t k) {
    return ends[k] + 1 - static_cast<std::uint32_t>(targets[occurrences.targets[k]].size());
  };
  // In the order of their ends, two overlap only if two neighbours do.
  bool overlap = false;
  for (std::size_t k = 1; k < ends.size() && !overlap; ++k) overlap = startOf(k) <= ends[k - 1];
  if (overlap) {
    groupByTarget(occurrences, targets.size());
    return claimSpans(textSize, targets, occurrences);
  }
  std::vector<Span> spans;
  spans.reserve(ends.size());
  for (std::size_t k = 0; k < ends.size(); ++k)
    spans.push_back({startOf(k), occurrences.targets[k]});
  return spans;
}

bool anySpansTouch(const std::vector<Span>& spans, const std::vector<std::string>& targets) {
  for (std::size_t k = 1; k < spans.size(); ++k) {
    if (spans[k - 1].start + targets[spans[k - 1].target].size() == spans[k].start) return true;
  }
  return false;
}

// Spans in the order of their starts overlap only if two neighbours do.
bool anyOverlap(const std::vector<Span>& spans, const std::vector<std::string>& targets) {
  for (std::size_t k = 1; k < spans.size(); ++k) {
    if (spans[k].start < spans[k - 1].start + targets[spans[k - 1].target].size()) return true;
  }
  return false;
}

// Names found where they begin as occurrences, for the targets to claim in list order.
Occurrences occurrencesOf(const std::vector<Span>& spans, const std::vector<std::string>& targets) {
  Occurrences occurrences;
  occurrences.ends.reserve(spans.size());
  occurrences.targets.reserve(spans.size());
  for (const Span& span : spans) {
    occurrences.ends.push_back(
        static_cast<std::uint32_t>(span.start + targets[span.target].size() - 1));
    occurrences.targets.push_back(span.target);
  }
  return occurrences;
}

}  // namespace

std::optional<std::vector<Span>> wrappedSpans(std::string_view text,
                                              const std::vector<std::string>& targets,
                                              bool namesApart, std::size_t parts) {
  if (text.size() >= UINT32_MAX || !targetsFitOnePass(targets)) return std::nullopt;
  // Where a name may begin, the marker's beginning among them.
  std::vector<std::string_view> names(targets.begin(), targets.end());
  names.push_back(Cp932Units::marker());
  const NameBeginnings beginnings(names);
  std::optional<Occurrences> occurrences;
  if (namesApart) {
    const TargetTable table(std::vector<std::string_view>(targets.begin(), targets.end()));
    if (table.firstDuplicate() != TargetTable::kNone) return std::nullopt;
    std::optional<std::vector<Span>> found =
        findSpansApart(text, table, beginnings, parts == 0 ? partsFor(text.size()) : parts);
    if (!found) return std::nullopt;
    if (!anyOverlap(*found, targets)) {
      if (anySpansTouch(*found, targets)) return std::nullopt;
      return found;
    }
    occurrences = occurrencesOf(*found, targets);
  } else {
    std::vector<std::u16string> codes;
    codes.reserve(targets.size() + 1);
    for (const std::string& target : targets) codes.push_back(codesOf(target));
    codes.push_back(markerCodes());
    const NameAutomaton automaton(std::vector<std::u16string_view>(codes.begin(), codes.end()));
    if (automaton.hasNameInsideName() || anyTargetTwice(automaton, targets.size())) {
      return std::nullopt;
    }
    occurrences = findOccurrences(text, automaton, beginnings, targets.size());
  }
  if (!occurrences) return std::nullopt;
  std::vector<Span> spans = spansOf(text.size(), targets, *occurrences);
  if (anySpansTouch(spans, targets)) return std::nullopt;
  return spans;
}

}  // namespace rumitaku::bytes
