// The marker pass's search on code page 932 bytes, cut into parts walked side
// by side, against one walk over the whole text.
#include <gtest/gtest.h>

#include "renumber/bytes/cp932_units.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/text/marker_pass_impl.h"
#include "tests/reference/scenario_codec.h"
#include "tests/support/scenario_generator.h"

namespace rumitaku::bytes {
namespace {

TEST(MarkerPassSearch, PartsFindWhatOneWalkFinds) {
  for (const test::FallBack kind : test::kFallBackKinds) {
    const std::string text =
        encodeScenario(test::generateScenario({.events = 4000, .fallBack = kind}));
    const ByteEventLists lists = scanEvents(text, false, "\r\n");
    // The names as the pass searches them: those with no marker character, and the marker.
    std::vector<std::string_view> names;
    for (const std::string& target : lists.targets) {
      if (!holdsMarkerCharacter<Cp932Units>(target)) names.push_back(target);
    }
    names.push_back(Cp932Units::marker());
    const Cp932Units::Search search(names);
    ASSERT_GT(search.cuts(text).size(), std::size_t{2})
        << test::nameOf(kind) << ": no longer walked in parts";

    const marker_pass::Occurrences found =
        marker_pass::findOccurrences<Cp932Units>(text, search, names.size());
    const NameAutomaton& automaton = search.automaton();
    const std::vector<NameAutomaton::Node> link = marker_pass::outputLinks(automaton);
    std::vector<std::size_t> ends;
    std::vector<std::uint32_t> nameOf;
    search.forEachState(text, [&](std::size_t i, NameAutomaton::Node state) {
      for (NameAutomaton::Node node = state; node != NameAutomaton::kRoot; node = link[node]) {
        if (automaton.nameAt(node) == NameAutomaton::kNoName) continue;
        ends.push_back(i);
        nameOf.push_back(automaton.nameAt(node));
      }
    });
    ASSERT_EQ(std::vector<std::size_t>(found.ends.begin(), found.ends.end()), ends)
        << test::nameOf(kind);
    std::vector<std::vector<std::size_t>> byName(names.size());
    for (std::size_t k = 0; k < nameOf.size(); ++k) byName[nameOf[k]].push_back(k);
    for (std::size_t n = 0; n < names.size(); ++n) {
      const auto from = found.byName.begin() + static_cast<std::ptrdiff_t>(found.first[n]);
      const auto to = found.byName.begin() + static_cast<std::ptrdiff_t>(found.first[n + 1]);
      ASSERT_EQ(std::vector<std::size_t>(from, to), byName[n]) << test::nameOf(kind) << ", " << n;
    }
  }
}

}  // namespace
}  // namespace rumitaku::bytes
