// Which inputs of a run of several clash with another: a later scenario whose
// new file an earlier one makes too, and an input that is another input's new
// file, whether it exists yet or not.
#include "renumber/shared_outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace rumitaku {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::writeBytes;

enum class Kind { None, Shared, MadeByAnother };

// What one input is found to be; names are in the test's folder.
struct Expect {
  Kind kind = Kind::None;
  std::u8string_view output;  // Shared: the new file both would write
  std::u8string_view other;   // the earlier input that keeps its run, or the maker
};

constexpr Expect kRuns{};
constexpr Expect shared(std::u8string_view output, std::u8string_view first) {
  return {Kind::Shared, output, first};
}
constexpr Expect madeBy(std::u8string_view maker) { return {Kind::MadeByAnother, {}, maker}; }

struct ClashRow {
  const char* name;
  std::vector<std::u8string_view> inputs;  // "" stands for an input not to look at
  std::vector<Expect> expected;
};

// a.snr, a.txt, a_rnm.snr, B.snr, b.txt, x.snr, Ä.snr and ä.txt stand in the
// folder (and on POSIX the links SetUp makes); x_rnm.snr does not.
const ClashRow kRows[] = {
    {"OtherExtensionSameOutput", {u8"a.snr", u8"a.txt"}, {kRuns, shared(u8"a_rnm.snr", u8"a.snr")}},
    {"TheFirstInOrderKeepsItsRun",
     {u8"a.txt", u8"a.snr"},
     {kRuns, shared(u8"a_rnm.snr", u8"a.txt")}},
    {"SameFileSpelledOtherwise",
     {u8"a.snr", u8"./a.snr"},
     {kRuns, shared(u8"./a_rnm.snr", u8"a.snr")}},
    {"EarlierOutputNamedLater", {u8"a.snr", u8"a_rnm.snr"}, {kRuns, madeBy(u8"a.snr")}},
    {"EarlierOutputNamedFirst", {u8"a_rnm.snr", u8"a.snr"}, {madeBy(u8"a.snr"), kRuns}},
    {"OutputNotThereYetNamedLater", {u8"x.snr", u8"x_rnm.snr"}, {kRuns, madeBy(u8"x.snr")}},
    {"OutputNotThereYetNamedFirst", {u8"x_rnm.snr", u8"x.snr"}, {madeBy(u8"x.snr"), kRuns}},
    {"ARefusedInputsOutputIsStillMade",
     {u8"a.snr", u8"a.txt", u8"a_rnm.snr"},
     {kRuns, shared(u8"a_rnm.snr", u8"a.snr"), madeBy(u8"a.snr")}},
    {"AMissingInputMakesNothing", {u8"gone.snr", u8"gone_rnm.snr"}, {kRuns, kRuns}},
    {"AMissingFirstLeavesTheOutputToTheNext", {u8"gone.snr", u8"a.txt"}, {kRuns, kRuns}},
    {"AnInputNotLookedAtClashesWithNone", {u8"", u8"a.snr", u8""}, {kRuns, kRuns, kRuns}},
    {"DifferentOutputs", {u8"a.snr", u8"x.snr"}, {kRuns, kRuns}},
    {"OneInputAlone", {u8"a_rnm.snr"}, {kRuns}},
#if defined(_WIN32)
    // Windows compares names in one case, beyond ASCII too.
    {"NamesDifferingInCase", {u8"B.snr", u8"b.txt"}, {kRuns, shared(u8"b_rnm.snr", u8"B.snr")}},
    {"OutputDifferingInCase", {u8"x.snr", u8"X_RNM.SNR"}, {kRuns, madeBy(u8"x.snr")}},
    {"NonAsciiDifferingInCase", {u8"Ä.snr", u8"ä.txt"}, {kRuns, shared(u8"ä_rnm.snr", u8"Ä.snr")}},
#else
    // A folder that tells letter cases apart holds two names.
    {"NamesDifferingInCase", {u8"B.snr", u8"b.txt"}, {kRuns, kRuns}},
    {"OutputDifferingInCase", {u8"x.snr", u8"X_RNM.SNR"}, {kRuns, kRuns}},
    // A link stands for the file it names; a linked folder for its files.
    {"LinkToAnEarlierOutput", {u8"a.snr", u8"link.snr"}, {kRuns, madeBy(u8"a.snr")}},
    {"ThroughALinkedFolder",
     {u8"a.snr", u8"same/a.txt"},
     {kRuns, shared(u8"same/a_rnm.snr", u8"a.snr")}},
    {"ALinkToTheScenarioMakesAnotherFile", {u8"a.snr", u8"alias.snr"}, {kRuns, kRuns}},
#endif
};

class ClashTest : public ::testing::TestWithParam<ClashRow> {
 protected:
  void SetUp() override {
    for (const char8_t* name : {u8"a.snr", u8"a.txt", u8"a_rnm.snr", u8"B.snr", u8"b.txt",
                                u8"x.snr", u8"Ä.snr", u8"ä.txt"}) {
      writeBytes(folder / fs::path(name), "ConditionalEvent {\r\n}\r\n");
    }
#if !defined(_WIN32)
    fs::create_symlink("a_rnm.snr", folder / "link.snr");
    fs::create_symlink("a.snr", folder / "alias.snr");
    fs::create_directory_symlink(folder.path(), folder / "same");
#endif
  }
  fs::path at(std::u8string_view name) const {
    return name.empty() ? fs::path() : folder / fs::path(name);
  }
  TempFolder folder;
};

// A clash as the table writes it: its kind and the paths it names.
struct Found {
  Kind kind = Kind::None;
  fs::path output;
  fs::path other;
};

Found foundOf(const std::optional<InputClash>& clash) {
  if (!clash) return {};
  if (const auto* shared = std::get_if<SharedOutput>(&*clash)) {
    return {Kind::Shared, shared->output, shared->first};
  }
  return {Kind::MadeByAnother, {}, std::get<OutputOfAnotherInput>(*clash).maker};
}

TEST_P(ClashTest, EachInputIsFoundAsItStands) {
  const ClashRow& row = GetParam();
  std::vector<fs::path> inputs;
  for (std::u8string_view input : row.inputs) inputs.push_back(at(input));
  const std::vector<std::optional<InputClash>> clashes = clashesOf(inputs);
  ASSERT_EQ(clashes.size(), row.expected.size());
  for (std::size_t k = 0; k < clashes.size(); ++k) {
    SCOPED_TRACE("input " + std::to_string(k));
    const Found found = foundOf(clashes[k]);
    EXPECT_EQ(found.kind, row.expected[k].kind);
    EXPECT_EQ(found.output, at(row.expected[k].output));
    EXPECT_EQ(found.other, at(row.expected[k].other));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ClashTest, ::testing::ValuesIn(kRows), test::RowName());

}  // namespace
}  // namespace rumitaku
