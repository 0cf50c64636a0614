// The marker pass's search on code page 932 bytes, cut into parts walked side
// by side, against one walk over the whole text; the merge of what it lists.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "renumber/bytes/cp932_units.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/text/marker_pass_impl.h"
#include "tests/reference/scenario_codec.h"
#include "tests/support/row_name.h"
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
    // The list holds views into lists.targets, so lists has to outlive both names and the search.
    for (const std::string& target : lists.targets) {
      if (!holdsMarkerCharacter<Cp932Units>(target)) names.push_back(target);
    }
    // The marker goes last, so its index is names.size() - 1.
    names.push_back(Cp932Units::marker());
    const Cp932Units::Search search(names);
    // Without enough cuts both sides would be one and the same walk, and their agreement would
    // prove nothing.
    ASSERT_GT(search.cuts(text).size(), std::size_t{2})
        << test::nameOf(kind) << ": no longer walked in parts";

    const marker_pass::Occurrences found =
        marker_pass::findOccurrences<Cp932Units>(text, search, names.size());
    const NameAutomaton& automaton = search.automaton();
    const std::vector<NameAutomaton::Node> link = marker_pass::outputLinks(automaton);
    std::vector<std::size_t> ends;
    std::vector<std::uint32_t> nameOf;
    search.forEachState(text, [&](std::size_t i, NameAutomaton::Node state) {
      // A state stands for the longest match ending at i; the links lead on to shorter names
      // ending there too. With "abc" and "c" as names, the state for "abc" lists i twice, "abc"
      // first. A state may itself be a mere prefix, hence the check for kNoName.
      for (NameAutomaton::Node node = state; node != NameAutomaton::kRoot; node = link[node]) {
        if (automaton.nameAt(node) == NameAutomaton::kNoName) continue;
        ends.push_back(i);
        nameOf.push_back(automaton.nameAt(node));
      }
    });
    // Compared in order, so the parts' finds must be joined in text order.
    ASSERT_EQ(std::vector<std::size_t>(found.ends.begin(), found.ends.end()), ends)
        << test::nameOf(kind);
    std::vector<std::vector<std::size_t>> byName(names.size());
    // Holds indices into ends, not text positions: nameOf {2, 0, 2} gives {1} for name 0 and {0,
    // 2} for name 2.
    for (std::size_t k = 0; k < nameOf.size(); ++k) byName[nameOf[k]].push_back(k);
    for (std::size_t n = 0; n < names.size(); ++n) {
      // All runs lie in one flat array, name n's from first[n] up to first[n + 1], so first needs
      // one entry more than there are names. In the example above, with three names, first is {0,
      // 1, 1, 3}.
      const auto from = found.byName.begin() + static_cast<std::ptrdiff_t>(found.first[n]);
      const auto to = found.byName.begin() + static_cast<std::ptrdiff_t>(found.first[n + 1]);
      ASSERT_EQ(std::vector<std::size_t>(from, to), byName[n]) << test::nameOf(kind) << ", " << n;
    }
  }
}

// A sorted part, then what was appended since; the merge copies out either
// part, whichever is shorter.
struct SettleRow {
  const char* name;
  // Has to be in ascending order already; the appended part may come in any order.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sorted;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> appended;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
};

// Pairs compare by their second number when the first is equal, so {3, 1} lands between {3, 0} and
// {3, 2}. Equal pairs are both kept, as with {4, 0}.
const SettleRow kSettleRows[] = {
    {"NothingAppended", {{1, 0}, {4, 0}}, {}, {{1, 0}, {4, 0}}},
    {"NothingSorted", {}, {{5, 1}, {2, 0}}, {{2, 0}, {5, 1}}},
    {"AppendedAfterAll", {{1, 0}, {2, 0}}, {{3, 0}, {9, 0}}, {{1, 0}, {2, 0}, {3, 0}, {9, 0}}},
    {"ShorterFirstPart",
     {{4, 0}, {8, 0}},
     {{9, 1}, {1, 1}, {5, 1}, {4, 0}, {2, 1}},
     {{1, 1}, {2, 1}, {4, 0}, {4, 0}, {5, 1}, {8, 0}, {9, 1}}},
    {"ShorterSecondPart",
     {{1, 0}, {3, 0}, {3, 2}, {6, 0}, {7, 0}},
     {{3, 1}, {0, 5}},
     {{0, 5}, {1, 0}, {3, 0}, {3, 1}, {3, 2}, {6, 0}, {7, 0}}},
    {"SecondPartBeforeAll", {{5, 0}, {6, 0}, {7, 0}}, {{1, 0}}, {{1, 0}, {5, 0}, {6, 0}, {7, 0}}},
    {"FirstPartAfterAll", {{8, 0}}, {{3, 0}, {1, 0}}, {{1, 0}, {3, 0}, {8, 0}}},
};

class SettleSortedTest : public ::testing::TestWithParam<SettleRow> {};

TEST_P(SettleSortedTest, MergesTheAppendedPartIntoTheSortedOne) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> items = GetParam().sorted;
  // Taken before the append, as it marks where the sorted part ends.
  std::size_t sortedUpTo = items.size();
  items.insert(items.end(), GetParam().appended.begin(), GetParam().appended.end());
  marker_pass::settleSorted(items, sortedUpTo);
  EXPECT_EQ(items, GetParam().expected);
  // The mark must move to the new end, so that a later call takes the whole list as sorted.
  EXPECT_EQ(sortedUpTo, items.size());
}

INSTANTIATE_TEST_SUITE_P(Rows, SettleSortedTest, ::testing::ValuesIn(kSettleRows), test::RowName());

}  // namespace
}  // namespace rumitaku::bytes
