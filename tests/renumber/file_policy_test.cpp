// The staging of the new file's pieces, which both systems share: whatever
// the sizes of the pieces and of each write, the file gets them in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/platform/file_policy.h"
#include "tests/support/row_name.h"

namespace rumitaku::platform::policy {
namespace {

using test::RowName;

constexpr std::size_t kKiB = 1024;

struct StagingCase {
  const char* name;
  std::vector<std::size_t> sizes;  // of the pieces, in order
  std::size_t mostPerWrite;        // what one write takes at the most
};
void PrintTo(const StagingCase& row, std::ostream* out) { *out << row.name; }

// Pieces of the given sizes, each of its own letter, so that a piece out of
// place, doubled or lost shows.
std::vector<std::string> piecesOf(const std::vector<std::size_t>& sizes) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    pieces.emplace_back(sizes[i], static_cast<char>('a' + i % 26));
  }
  return pieces;
}

class Staging : public ::testing::TestWithParam<StagingCase> {};

TEST_P(Staging, WritesEveryPieceOnceInOrder) {
  const std::vector<std::string> pieces = piecesOf(GetParam().sizes);
  std::string expected;
  for (const std::string& piece : pieces) expected += piece;
  const std::vector<std::string_view> views(pieces.begin(), pieces.end());

  std::string written;
  writePieces(views, [&](const char* bytes, std::size_t size) {
    const std::size_t taken = std::min(size, GetParam().mostPerWrite);
    written.append(bytes, taken);
    return taken;
  });
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << "the pieces came out of order";
}

INSTANTIATE_TEST_SUITE_P(
    , Staging,
    ::testing::Values(
        StagingCase{"OnePiece", {10}, 1 << 30}, StagingCase{"NoBytes", {0, 0}, 1 << 30},
        StagingCase{"SmallOnes", {3, 5, 7, 11}, 1 << 30},
        StagingCase{"SmallThenLarge", {100, 64 * kKiB, 100}, 1 << 30},
        StagingCase{"LargeBetweenSmall", {10, 20, 64 * kKiB + 1, 30, 200 * kKiB, 40}, 1 << 30},
        StagingCase{"JustBelowLarge", {64 * kKiB - 1, 64 * kKiB - 1, 5}, 1 << 30},
        StagingCase{"FillTheStagingMoreThanOnce", std::vector<std::size_t>(40, 60 * kKiB), 1 << 30},
        StagingCase{"ShortWrites", {10, 64 * kKiB, 7, 3 * kKiB, 1}, 4099},
        StagingCase{"OneByteAtATime", {3, 4, 5}, 1}),
    RowName());

}  // namespace
}  // namespace rumitaku::platform::policy
