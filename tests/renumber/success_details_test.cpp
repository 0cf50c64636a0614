// The success box's details in the user's words: each name with its new ID,
// how many places took it and the lines of the first of them, then how many
// more; the kept subroutines below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renumber/messages.h"
#include "renumber/run.h"
#include "tests/support/row_name.h"

namespace rumitaku {
namespace {

struct PlacesRow {
  const char* name;
  IdAssignment assignment;
  std::u16string words;
};

const PlacesRow kPlacesRows[] = {
    {"NoPlace", {u"E1", u"CE_0000", 0, {}}, u"0 か所"},
    {"OnePlace", {u"E1", u"CE_0000", 1, {7}}, u"1 か所：行 7"},
    {"AsManyPlacesAsLines", {u"E1", u"CE_0000", 3, {2, 40, 41}}, u"3 か所：行 2, 40, 41"},
    {"MorePlacesThanLines",
     {u"再会", u"CE_0001", 6, {12, 40, 41}},
     u"6 か所：行 12, 40, 41 ほか 3 か所"},
    // Two places on one line are two places: the line is told twice.
    {"TwoPlacesOnALine", {u"E1", u"CE_0000", 4, {5, 5, 9}}, u"4 か所：行 5, 5, 9 ほか 1 か所"},
};

class PlacesWords : public ::testing::TestWithParam<PlacesRow> {};

TEST_P(PlacesWords, CountTheLinesOfTheFirstPlacesAndTheRest) {
  EXPECT_EQ(placesWithLines(GetParam().assignment), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlacesWords, ::testing::ValuesIn(kPlacesRows), test::RowName());

TEST(SuccessDetails, ListEachNameWithItsPlacesThenTheKeptSubroutines) {
  RunSummary summary;
  summary.plan = {{u"開幕", u"CE_0000", 4, {2, 5, 9}}, {u"再会", u"CE_0001", 2, {10, 13}}};
  summary.keptNames = {u"SUB"};
  summary.replacedEarlierOutput = true;
  EXPECT_EQ(successDetails(summary),
            u"同じ名前の古いファイルを置き換えました。\r\n"
            u"開幕 → CE_0000（4 か所：行 2, 5, 9 ほか 1 か所）\r\n"
            u"再会 → CE_0001（2 か所：行 10, 13）\r\n"
            u"名前をそのまま残したサブルーチン：\r\nSUB（そのまま）");
}

}  // namespace
}  // namespace rumitaku
