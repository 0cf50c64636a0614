// The marker pass over any units (text_units.h): included where it is
// instantiated, for code page 932 bytes in renumber/bytes/, and for UTF-16
// text in tests/support/, whose tests hold it against replace-all.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "renumber/text/marker_pass.h"
#include "renumber/text/name_automaton.h"

// Why a run of targets that hold no marker character can be wrapped from one
// search of the text as it stood before the run: such a target matches only
// characters that were there before the run, since every character the run
// inserts is a marker character. An occurrence in the current text is thus an
// occurrence in the text before the run with no insertion point strictly
// inside; the mapping keeps order and overlap, so replace-all's left-to-right
// choice is the same on both. Every insertion is the marker itself, so the
// text after the run is the text before it with, at each position, as many
// markers as wrapped spans start or end there. Positions are units; names are
// found only at character starts, so on bytes the same holds character by
// character.
namespace rumitaku::marker_pass {

// The positions between units where a marker has been inserted.
class InsertionPoints {
 public:
  explicit InsertionPoints(std::size_t textSize) : bits_(textSize / 64 + 1, 0) {}

  void add(std::size_t at) { bits_[at / 64] |= std::uint64_t{1} << (at % 64); }

  // Whether a point lies strictly between from and to.
  bool anyInside(std::size_t from, std::size_t to) const {
    if (to - from < 2) return false;
    const std::size_t first = from + 1;
    const std::size_t last = to - 1;
    std::size_t word = first / 64;
    const std::size_t lastWord = last / 64;
    std::uint64_t bits = bits_[word] & (~std::uint64_t{0} << (first % 64));
    while (word < lastWord) {
      if (bits != 0) return true;
      bits = bits_[++word];
    }
    return (bits & (~std::uint64_t{0} >> (63 - last % 64))) != 0;
  }

 private:
  std::vector<std::uint64_t> bits_;
};

// Every occurrence of every name: ends holds their last units in text order,
// and byName[first[n] .. first[n + 1]) the indices in ends of the
// occurrences of name n (the first of the equal names), in text order.
struct Occurrences {
  std::vector<std::uint32_t> ends;
  std::vector<std::size_t> first;
  std::vector<std::uint32_t> byName;
};

// The nearest node on each node's failure chain, itself excluded, that ends a name.
inline std::vector<NameAutomaton::Node> outputLinks(const NameAutomaton& automaton) {
  std::vector<NameAutomaton::Node> link(automaton.nodeCount(), NameAutomaton::kRoot);
  for (NameAutomaton::Node node = 1; node < automaton.nodeCount(); ++node) {
    const NameAutomaton::Node f = automaton.fail(node);
    link[node] = automaton.nameAt(f) != NameAutomaton::kNoName ? f : link[f];
  }
  return link;
}

// The occurrences of each part of the text (Units::Search::cuts) found side
// by side, then joined in text order.
template <class Units>
Occurrences findOccurrences(typename Units::View text, const typename Units::Search& search,
                            std::size_t nameCount) {
  const NameAutomaton& automaton = search.automaton();
  const std::vector<NameAutomaton::Node> link = outputLinks(automaton);
  const std::vector<std::size_t> cuts = search.cuts(text);
  // Within a part, ends are kept from its start in 32 bits: what a thread
  // allocates stays with it after it is freed, so it is kept small.
  struct Found {
    std::vector<std::uint32_t> ends;
    std::vector<std::uint32_t> names;
  };
  std::vector<Found> found(cuts.size() - 1);
  if (text.size() >= UINT32_MAX) throw std::length_error("text too long");
  Units::Search::forEachPart(found.size(), [&](std::size_t part) {
    const std::size_t from = cuts[part];
    Found& mine = found[part];
    search.forEachState(
        text.substr(from, cuts[part + 1] - from), [&](std::size_t i, NameAutomaton::Node state) {
          for (NameAutomaton::Node node = state; node != NameAutomaton::kRoot; node = link[node]) {
            const std::uint32_t name = automaton.nameAt(node);
            if (name == NameAutomaton::kNoName) continue;
            mine.ends.push_back(static_cast<std::uint32_t>(i));
            mine.names.push_back(name);
          }
        });
  });
  // Joined without a second copy of the names: they are read part by part.
  Occurrences result;
  std::size_t count = 0;
  for (const Found& part : found) count += part.ends.size();
  result.ends.reserve(count);
  for (std::size_t part = 0; part < found.size(); ++part) {
    const auto base = static_cast<std::uint32_t>(cuts[part]);
    for (const std::uint32_t end : found[part].ends) result.ends.push_back(base + end);
    std::vector<std::uint32_t>().swap(found[part].ends);
  }
  result.first.assign(nameCount + 1, 0);
  for (const Found& part : found) {
    for (std::uint32_t name : part.names) ++result.first[name + 1];
  }
  for (std::size_t n = 1; n <= nameCount; ++n) result.first[n] += result.first[n - 1];
  std::vector<std::size_t> fill(result.first.begin(), result.first.end() - 1);
  result.byName.resize(count);
  std::uint32_t k = 0;
  for (const Found& part : found) {
    for (std::uint32_t name : part.names) result.byName[fill[name]++] = k++;
  }
  return result;
}

// The markers at points[group] (and the equal points after it) with at least
// length - 1 units of the text on each side, whole characters, and every
// marker among and beside those characters, as they stand in the marked
// text; mid is where the group's markers are.
template <class Units>
struct Window {
  typename Units::String text;
  std::size_t midStart = 0;
  std::size_t midEnd = 0;
};

template <class Units>
void windowAround(const BasicMarkedText<Units>& marked, std::size_t group, std::size_t length,
                  Window<Units>& window) {
  const std::vector<std::uint32_t>& points = marked.markersAt;
  const typename Units::View text = marked.text;
  const std::size_t p = points[group];
  const std::size_t lo = Units::startAtOrBefore(text, p >= length - 1 ? p - (length - 1) : 0);
  const std::size_t hi = Units::startAtOrAfter(text, std::min(text.size(), p + (length - 1)));
  std::size_t k = group;
  while (k > 0 && points[k - 1] >= lo) --k;
  window.text.clear();
  for (std::size_t q = lo; q <= hi; ++q) {
    if (q == p) window.midStart = window.text.size();
    for (; k < points.size() && points[k] == q; ++k) window.text += Units::marker();
    if (q == p) window.midEnd = window.text.size();
    if (q < hi) window.text += text[q];
  }
}

// Whether the window holds the name somewhere across its group of markers.
template <class Units>
bool crossesMiddle(const Window<Units>& window, typename Units::View name) {
  const typename Units::View text = window.text;
  for (std::size_t at = Units::find(text, name, 0); at != Units::View::npos;
       at = Units::find(text, name, Units::charEnd(text, at))) {
    if (at < window.midEnd && at + name.size() > window.midStart) return true;
  }
  return false;
}

// Where a name holds the marker's first character after something else, and
// its last character before something else (the unit of that character's end).
struct MarkerEnds {
  std::vector<std::size_t> firsts;
  std::vector<std::size_t> lasts;
  bool onlyMarkers = true;
};

template <class Units>
MarkerEnds markerEndsIn(typename Units::View name) {
  const typename Units::View marker = Units::marker();
  const typename Units::View first = marker.substr(0, Units::charEnd(marker, 0));
  const typename Units::View last =
      marker.substr(Units::startAtOrBefore(marker, marker.size() - 1));
  MarkerEnds ends;
  forEachCharacter<Units>(name, [&](std::size_t at, std::size_t end) {
    const typename Units::View c = name.substr(at, end - at);
    if (c == first && at > 0) ends.firsts.push_back(at);
    if (c == last && end < name.size()) ends.lasts.push_back(end - 1);
    ends.onlyMarkers = ends.onlyMarkers && isMarkerCharacter<Units>(c);
  });
  return ends;
}

// Whether the name, which holds a marker character, occurs in the marked
// text across one of the markers to insert. Such an occurrence overlaps a
// first group of markers and, before it, only characters of the text, so the
// window around that group holds it. Unless it lies within the group, it
// crosses an end of it: then the name holds the marker's first character
// after what the text holds before the group, or the marker's last
// character before what the text holds after it (as far as the next group);
// groups where neither fits are passed by. On bytes the fit is read byte by
// byte, which passes by no group that fits character by character.
template <class Units>
bool meetsInsertedMarkers(const BasicMarkedText<Units>& marked, typename Units::View name) {
  const std::vector<std::uint32_t>& points = marked.markersAt;
  const typename Units::View text = marked.text;
  const MarkerEnds ends = markerEndsIn<Units>(name);
  Window<Units> window;  // one buffer for all windows
  for (std::size_t group = 0, end = 0; group < points.size(); group = end) {
    const std::size_t p = points[group];
    while (end < points.size() && points[end] == p) ++end;
    const std::size_t before = p - (group > 0 ? points[group - 1] : 0);
    const std::size_t after = (end < points.size() ? points[end] : text.size()) - p;
    auto fitsBefore = [&](std::size_t i) {
      const std::size_t n = std::min(i, before);
      return text.substr(p - n, n) == name.substr(i - n, n);
    };
    auto fitsAfter = [&](std::size_t i) {
      const std::size_t n = std::min(name.size() - i - 1, after);
      return text.substr(p, n) == name.substr(i + 1, n);
    };
    const bool crosses =
        (before > 0 && std::any_of(ends.firsts.begin(), ends.firsts.end(), fitsBefore)) ||
        (after > 0 && std::any_of(ends.lasts.begin(), ends.lasts.end(), fitsAfter));
    if (!ends.onlyMarkers && !crosses) continue;
    windowAround(marked, group, name.size(), window);
    if (crossesMiddle<Units>(window, name)) return true;
  }
  return false;
}

// Sorts what was appended to items since sortedUpTo and merges it with the
// sorted part before it; a part appended in order costs no sort.
template <class Item>
void settleSorted(std::vector<Item>& items, std::size_t& sortedUpTo) {
  if (sortedUpTo == items.size()) return;
  const auto middle = items.begin() + static_cast<std::ptrdiff_t>(sortedUpTo);
  if (!std::is_sorted(middle, items.end())) std::sort(middle, items.end());
  std::inplace_merge(items.begin(), middle, items.end());
  sortedUpTo = items.size();
}

// The spans wrapped so far: their insertion points, the marked text's
// markersAt and opens. Claims of names with no marker character are marked
// by occurrence and listed in text order (their ends' order) when the
// positions are next needed: spans that do not nest then come sorted.
template <class Units>
class Claims {
 public:
  Claims(BasicMarkedText<Units>& marked, const Occurrences& occurrences,
         const std::vector<typename Units::String>& targets)
      : marked_(marked),
        occurrences_(occurrences),
        targets_(targets),
        inserted_(marked.text.size()),
        claimedBy_(occurrences.ends.size(), kUnclaimed),
        pointsSorted_(marked.markersAt.size()),
        opensSorted_(marked.opens.size()) {
    for (std::size_t at : marked.markersAt) inserted_.add(at);
    // Room for every occurrence found, so that no growth doubles what the row holds.
    marked.markersAt.reserve(marked.markersAt.size() + 2 * occurrences.ends.size());
    marked.opens.reserve(marked.opens.size() + occurrences.ends.size());
  }

  // A span found by search; rejected where an insertion point lies inside,
  // also that of the target's own earlier occurrence, whose end then does.
  bool claim(std::size_t start, std::size_t end) {
    if (inserted_.anyInside(start, end)) return false;
    inserted_.add(start);
    inserted_.add(end);
    marked_.markersAt.push_back(static_cast<std::uint32_t>(start));
    marked_.markersAt.push_back(static_cast<std::uint32_t>(end));
    return true;
  }

  // The occurrence (its index in occurrences.ends) of target t, a name with
  // no marker character.
  void claimOccurrence(std::size_t occurrence, std::uint32_t t) {
    const std::size_t end = std::size_t{occurrences_.ends[occurrence]} + 1;
    const std::size_t start = end - targets_[t].size();
    if (claimedBy_[occurrence] != kUnclaimed) {
      // An equal name claimed it already: listed now, sorted with the rest.
      if (claim(start, end)) marked_.opens.emplace_back(static_cast<std::uint32_t>(start), t);
    } else if (!inserted_.anyInside(start, end)) {
      inserted_.add(start);
      inserted_.add(end);
      claimedBy_[occurrence] = t;
      anyUnlisted_ = true;
    }
  }

  // markersAt and opens complete and sorted. What claim appended and what
  // listClaims appends are each in order: merged in one after the other,
  // neither needs a sort.
  void settle() {
    settleSorted(marked_.markersAt, pointsSorted_);
    settleSorted(marked_.opens, opensSorted_);
    if (!anyUnlisted_) return;
    listClaims();
    settleSorted(marked_.markersAt, pointsSorted_);
    settleSorted(marked_.opens, opensSorted_);
  }

 private:
  static constexpr std::uint32_t kUnclaimed = UINT32_MAX;

  void listClaims() {
    anyUnlisted_ = false;
    for (std::size_t k = 0; k < claimedBy_.size(); ++k) {
      const std::uint32_t t = claimedBy_[k];
      if (t == kUnclaimed) continue;
      claimedBy_[k] = kUnclaimed;
      const std::uint32_t end = occurrences_.ends[k] + 1;
      const auto start = static_cast<std::uint32_t>(end - targets_[t].size());
      marked_.markersAt.push_back(start);
      marked_.markersAt.push_back(end);
      marked_.opens.emplace_back(start, t);
    }
  }

  BasicMarkedText<Units>& marked_;
  const Occurrences& occurrences_;
  const std::vector<typename Units::String>& targets_;
  InsertionPoints inserted_;
  std::vector<std::uint32_t> claimedBy_;  // the target of each occurrence claimed, unlisted
  bool anyUnlisted_ = false;
  std::size_t pointsSorted_;
  std::size_t opensSorted_;
};

// Wraps the targets from `from` on while the marked text's own text can stay
// as it is, from one search of it; returns the first target not wrapped: one
// with a marker character that meets the markers to insert, or the end.
// The occurrences of the text with no insertion point strictly inside are
// the occurrences of the marked text, for a target with no marker character
// always, for one with a marker character when it meets no marker to insert.
// Counts the markers the text holds into markersBefore.
template <class Units>
std::size_t wrapOverText(BasicMarkedText<Units>& marked,
                         const std::vector<typename Units::String>& targets, std::size_t from) {
  using View = typename Units::View;
  std::vector<View> names;
  for (std::size_t t = from; t < targets.size(); ++t) {
    if (!holdsMarkerCharacter<Units>(targets[t])) names.push_back(targets[t]);
  }
  // The marker as one more name, to learn whether the text holds it; it
  // stands inside no name without a marker character, nor one inside it.
  const std::size_t plainCount = names.size();
  names.push_back(Units::marker());
  const typename Units::Search search(names);
  const NameAutomaton& automaton = search.automaton();
  const Occurrences occurrences = findOccurrences<Units>(marked.text, search, names.size());
  const NameAutomaton::Node markerNode = automaton.nodeOfName(plainCount);
  const std::uint32_t markerName = automaton.nameAt(markerNode);
  marked.textMarkers.clear();
  for (std::size_t k = occurrences.first[markerName]; k < occurrences.first[markerName + 1]; ++k) {
    marked.textMarkers.push_back(static_cast<std::uint32_t>(
        occurrences.ends[occurrences.byName[k]] + 1 - Units::marker().size()));
  }
  marked.textMarkersKnown = true;
  marked.markersBefore = marked.textMarkers.size();
  marked.markerFree = marked.textMarkers.empty();
  Claims<Units> claims(marked, occurrences, targets);
  std::size_t n = 0;
  for (std::size_t t = from; t < targets.size(); ++t) {
    const View target = targets[t];
    if (holdsMarkerCharacter<Units>(target)) {
      claims.settle();
      if (meetsInsertedMarkers(marked, target)) return t;
      const View text = marked.text;
      for (std::size_t at = Units::find(text, target, 0); at != View::npos;
           at = Units::find(text, target, Units::charEnd(text, at))) {
        claims.claim(at, at + target.size());
      }
      continue;
    }
    const NameAutomaton::Node node = automaton.nodeOfName(n++);
    if (node == NameAutomaton::kRoot) continue;  // an empty name wraps nothing
    const std::uint32_t group = automaton.nameAt(node);
    for (std::size_t k = occurrences.first[group]; k < occurrences.first[group + 1]; ++k) {
      claims.claimOccurrence(occurrences.byName[k], static_cast<std::uint32_t>(t));
    }
  }
  claims.settle();
  return targets.size();
}

template <class Units>
typename Units::String withMarkersOf(const BasicMarkedText<Units>& marked) {
  if (marked.markersAt.empty()) return typename Units::String(marked.text);
  const typename Units::View marker = Units::marker();
  typename Units::String result;
  result.reserve(marked.text.size() + marked.markersAt.size() * marker.size());
  std::size_t done = 0;
  for (std::size_t at : marked.markersAt) {
    result.append(marked.text, done, at - done);
    result.append(marker);
    done = at;
  }
  result.append(marked.text, done);
  return result;
}

// The text stays where it is (kept by keeper) unless a target matches across
// the markers inserted before it.
template <class Units>
BasicMarkedText<Units> wrapTargetsOf(const std::shared_ptr<const void>& keeper,
                                     typename Units::View text,
                                     const std::vector<typename Units::String>& targets) {
  BasicMarkedText<Units> marked;
  marked.keeper = keeper;
  marked.text = text;
  std::size_t from = wrapOverText(marked, targets, 0);
  const std::size_t markersBefore = marked.markersBefore;
  while (from < targets.size()) {
    // It matches across the markers inserted so far: one replace-all over
    // the text with its markers, which the next search starts from.
    typename Units::String withThem = withMarkersOf(marked);
    typename Units::String wrapped(Units::marker());
    wrapped += targets[from];
    wrapped += Units::marker();
    Units::replaceAll(withThem, targets[from], wrapped);
    marked = BasicMarkedText<Units>();
    marked.own(std::move(withThem));
    from = wrapOverText(marked, targets, from + 1);
  }
  marked.markersBefore = markersBefore;
  return marked;
}

template <class Units>
BasicMarkedText<Units> wrapTargetsOf(typename Units::String text,
                                     const std::vector<typename Units::String>& targets) {
  auto held = std::make_shared<const typename Units::String>(std::move(text));
  const typename Units::View view = *held;
  return wrapTargetsOf<Units>(std::move(held), view, targets);
}

}  // namespace rumitaku::marker_pass
