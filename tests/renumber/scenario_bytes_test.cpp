// The scenario's bytes as the stages get them: a buffer of the run's own is
// handed over as it is; read-only bytes are copied for a stage that changes
// them and stay as they were.
#include "renumber/scenario_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace rumitaku {
namespace {

// Longer than a string holds in itself, so that a move keeps the buffer.
const std::string kText = "Scenario {\r\n\tTitle\t: x\r\n}\r\n";

TEST(ScenarioBytesCopy, OwnBufferIsHandedOverAsItIs) {
  std::string bytes = kText;
  const char* const data = bytes.data();
  const std::string taken = ScenarioBytes(std::move(bytes)).toString();
  EXPECT_EQ(taken, kText);
  EXPECT_EQ(taken.data(), data);
}

TEST(ScenarioBytesCopy, ReadOnlyBytesStayAsTheyWereWhenTheCopyChanges) {
  ScenarioBytes held = ScenarioBytes::readOnly(kText);
  const ScenarioBytes look = held;
  std::string copy = std::move(held).toString();
  copy[0] = 'X';
  EXPECT_EQ(look.view(), kText);
  EXPECT_TRUE(look.isReadOnly());
}

}  // namespace
}  // namespace rumitaku
