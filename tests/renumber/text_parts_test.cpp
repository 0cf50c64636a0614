// Parts done side by side: each exactly once, and a part that fails is the
// caller's failure, not the end of the process, with the threads kept for
// the next round.
#include "renumber/bytes/text_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

namespace rumitaku::bytes {
namespace {

void expectEachPartOnce(std::size_t partCount) {
  std::vector<std::atomic<int>> runs(partCount);
  forEachPart(partCount, [&](std::size_t part) { ++runs[part]; });
  for (std::size_t part = 0; part < partCount; ++part) EXPECT_EQ(runs[part], 1) << part;
}

TEST(PartsSideBySide, EachPartRunsOnceRoundAfterRound) {
  for (int round = 0; round < 50; ++round) {
    for (const std::size_t partCount : {1u, 2u, 3u, 8u, 20u}) expectEachPartOnce(partCount);
  }
}

TEST(PartsSideBySide, AFailingPartIsThrownToTheCallerAndThePoolGoesOn) {
  for (const std::size_t failing : {0u, 5u, 7u}) {
    SCOPED_TRACE(failing);
    EXPECT_THROW(forEachPart(8,
                             [&](std::size_t part) {
                               if (part == failing) throw std::bad_alloc();
                             }),
                 std::bad_alloc);
    expectEachPartOnce(8);
  }
}

// A call made while the kept threads are busy with another does its parts
// in turn, and its failures come back the same way.
TEST(PartsSideBySide, ACallInsideAPartDoesItsPartsInTurn) {
  std::atomic<int> inner{0};
  std::atomic<int> failures{0};
  forEachPart(4, [&](std::size_t) {
    forEachPart(3, [&](std::size_t) { ++inner; });
    try {
      forEachPart(3, [](std::size_t part) {
        if (part == 2) throw std::bad_alloc();
      });
    } catch (const std::bad_alloc&) {
      ++failures;
    }
  });
  EXPECT_EQ(inner, 12);
  EXPECT_EQ(failures, 4);
}

}  // namespace
}  // namespace rumitaku::bytes
