// Decoding and encoding work a block at a time, and encoding over the text's
// own memory: texts larger than a block, with characters of both widths.
#include <gtest/gtest.h>

#include "renumber/scenario_file.h"
#include "tests/reference/failure.h"
#include "tests/reference/scenario_codec.h"

namespace rumitaku {
namespace {

// About 200,000 characters over some 30,000 lines: blocks end inside lines,
// and the two-byte characters 表 and ソ fill each line to twice its length.
std::string manyLines() {
  std::string bytes;
  for (int line = 0; line < 30000; ++line) {
    for (int k = 0; k < line % 11; ++k) bytes += line % 2 ? "\x95\x5C" : "\x83\x5C";
    bytes += line % 3 ? "ab" : "";
    bytes += "\r\n";
  }
  return bytes;
}

TEST(ScenarioBlocks, LargeTextsComeBackByteForByte) {
  const std::string bytes = manyLines();
  const ScenarioText text = decodeScenario(bytes);
  ASSERT_GT(text.size(), std::size_t{1} << 17);
  EXPECT_EQ(encodeScenario(text), bytes);
  ScenarioText spent = text;
  EXPECT_EQ(encodeScenarioInPlace(spent), bytes);
}

TEST(ScenarioBlocks, FailuresNameTheLineBeyondTheFirstBlock) {
  std::string bytes = manyLines();
  ScenarioText text = decodeScenario(bytes);
  // Line 25,001 starts after the 25,000th line mark.
  std::size_t at = 0;
  for (int marks = 0; marks < 25000; ++at) marks += text[at] == kLineMark;
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), u'\u00e9');
  try {
    encodeScenarioInPlace(text);
    FAIL() << "no failure";
  } catch (const RenumberFailure& failure) {
    EXPECT_NE(failure.description().find(u"25001行目"), std::u16string::npos);
  }
  bytes.insert(bytes.size() - 2, "\x85\x40");  // unassigned, on the last line
  try {
    decodeScenario(bytes);
    FAIL() << "no failure";
  } catch (const RenumberFailure& failure) {
    EXPECT_NE(failure.description().find(u"30000行目"), std::u16string::npos);
  }
}

}  // namespace
}  // namespace rumitaku
