// A copy of read-only bytes, made for a stage that changes them, lets the
// pages it has copied go as it goes, so that the copy and the mapping are
// never both whole in memory.
#include "renumber/scenario_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rumitaku {
namespace {

class RecordingSource final : public ScenarioBytes::Source {
 public:
  explicit RecordingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string_view bytes() const override { return bytes_; }
  bool unchanged() const override { return true; }
  void release(std::size_t from, std::size_t length) const override {
    released.emplace_back(from, length);
  }
  mutable std::vector<std::pair<std::size_t, std::size_t>> released;

 private:
  std::string bytes_;
};

TEST(ScenarioBytesCopy, IsWholeAndReleasesEachByteOnceInOrder) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{9} << 20}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    auto source = std::make_shared<const RecordingSource>(bytes);
    const std::string copy = ScenarioBytes(source).toString();
    EXPECT_TRUE(copy == bytes);
    std::size_t next = 0;
    for (const auto& [from, length] : source->released) {
      EXPECT_EQ(from, next);
      next = from + length;
    }
    EXPECT_EQ(next, size);
  }
}

TEST(ScenarioBytesCopy, OwnBufferIsHandedOverAsItIs) {
  // Longer than a string holds in itself, so that a move keeps the buffer.
  const std::string text = "Scenario {\r\n\tTitle\t: x\r\n}\r\n";
  std::string bytes = text;
  const char* const data = bytes.data();
  const std::string taken = ScenarioBytes(std::move(bytes)).toString();
  EXPECT_EQ(taken, text);
  EXPECT_EQ(taken.data(), data);
}

}  // namespace
}  // namespace rumitaku
