// The new file made over the buffer in parts side by side, against the text
// put together piece by piece: random texts with names at random places, the
// spans touching, at the ends, or none, cut into any number of parts.
#include <gtest/gtest.h>

#include <random>

#include "renumber/bytes/assemble_apart.h"

namespace rumitaku::bytes {
namespace {

// A text with names at known places, and what it becomes.
struct Made {
  std::string text;
  std::vector<Span> spans;
  std::vector<std::string> targets;
  std::vector<std::string> ids;
  std::string expected;  // the text with each name's id, and a line end
  std::vector<std::size_t> places;
};

Made randomCase(std::uint32_t seed, const std::string& lineEnd) {
  std::mt19937 random(seed);
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  Made made;
  const int targets = 1 + below(5);
  for (int t = 0; t < targets; ++t) {
    made.targets.push_back("EV_" +
                           std::string(static_cast<std::size_t>(1 + below(12)), "abcde"[t]));
    const std::string id = "CE_" + std::to_string(1000 + t);
    made.ids.push_back(id.substr(0, std::min(id.size(), made.targets.back().size())));
  }
  made.places.assign(made.targets.size(), 0);
  const int pieces = below(40);
  for (int p = 0; p < pieces; ++p) {
    const int filler = below(3) == 0 ? 0 : below(30);
    for (int i = 0; i < filler; ++i) {
      const std::string piece = below(8) == 0 ? lineEnd : std::string(1, "xyz{}\t :"[below(8)]);
      made.text += piece;
      made.expected += piece;
    }
    const auto t = static_cast<std::size_t>(below(targets));
    made.spans.push_back(
        {static_cast<std::uint32_t>(made.text.size()), static_cast<std::uint32_t>(t)});
    made.text += made.targets[t];
    made.expected += made.ids[t];
    ++made.places[t];
  }
  if (below(2) == 0) {
    made.text += "tail";
    made.expected += "tail";
  }
  made.expected += lineEnd;
  return made;
}

TEST(AssembleParts, GivesTheTextWithEveryNameReplacedInAnyNumberOfParts) {
  int compared = 0;
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      const Made made = randomCase(seed, lineEnd);
      if (made.text.empty()) continue;
      for (const std::size_t parts : {1u, 2u, 3u, 7u, 40u}) {
        // Read with its final line end, or without one and no room behind the text.
        for (const bool endRead : {true, false}) {
          std::string buffer = endRead ? made.text + lineEnd : made.text;
          buffer.shrink_to_fit();
          const JoinedLines joined{.size = made.text.size(),
                                   .marks = 0,
                                   .ends = lineEnd == "\n" ? LineEnds::Lf : LineEnds::CrLf};
          const std::optional<AssembledApart> assembled =
              assembleApart(buffer, joined, made.spans, made.targets, made.ids, parts);
          ASSERT_TRUE(assembled);
          EXPECT_EQ(assembled->bytes.joined(), made.expected)
              << "seed " << seed << ", " << parts << (endRead ? "" : ", no end read");
          EXPECT_EQ(assembled->places, made.places) << "seed " << seed << ", " << parts;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 5000);
}

TEST(AssembleParts, LeavesTheBufferAsItIsWhereTheOutputCouldOvertakeTheText) {
  const std::string text = "a EV_x b EV_x";
  const std::vector<Span> spans{{2, 0}, {9, 0}};
  struct Refusal {
    const char* what;
    std::string id;
    std::size_t marks;
  };
  for (const Refusal& refusal : {Refusal{"an identifier longer than its name", "CE_0001", 0},
                                 Refusal{"lines joined", "CE_", 1}}) {
    std::string buffer = text + "\r\n";
    const JoinedLines joined{.size = text.size(), .marks = refusal.marks, .ends = LineEnds::CrLf};
    EXPECT_FALSE(assembleApart(buffer, joined, spans, {"EV_x"}, {refusal.id}, 2)) << refusal.what;
    EXPECT_EQ(buffer, text + "\r\n") << refusal.what;
  }
}

TEST(AssembleParts, AnEmptyTextGivesAnEmptyFile) {
  std::string buffer;
  const std::optional<AssembledApart> assembled = assembleApart(
      buffer, {.size = 0, .marks = 0, .ends = LineEnds::CrLf}, {}, {"EV_x"}, {"CE_1"}, 4);
  ASSERT_TRUE(assembled);
  EXPECT_EQ(assembled->bytes.joined(), "");
  EXPECT_EQ(assembled->places, std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace rumitaku::bytes
