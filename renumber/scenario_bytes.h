// The scenario's bytes as a run holds them: always memory of the run's own,
// so that a byte read twice reads the same. A buffer the stages may change in
// place, or one held read-only, which a stage that changes bytes copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rumitaku {

// The largest scenario a run takes, in bytes: the stages keep positions in
// 32 bits, UINT32_MAX standing for none. Beside the bytes, so that the read
// refuses a larger file before reading it.
inline constexpr std::size_t kLargestScenario = UINT32_MAX - 1;

class ScenarioBytes {
 public:
  ScenarioBytes() = default;
  explicit ScenarioBytes(std::string bytes) : owned_(std::move(bytes)) {}
  // Bytes that stay as they are for a look at them after the run (a check
  // compares the result with them).
  static ScenarioBytes readOnly(std::string bytes);

  std::string_view view() const { return shared_ ? std::string_view(*shared_) : owned_; }
  bool isReadOnly() const { return shared_ != nullptr; }
  // The bytes to change: the buffer itself, or a copy of read-only bytes.
  std::string toString() &&;
  // The bytes with what keeps them in place for as long as it lives.
  struct Kept {
    std::shared_ptr<const void> keeper;
    std::string_view bytes;
  };
  Kept kept() &&;

 private:
  std::string owned_;
  std::shared_ptr<const std::string> shared_;
};

}  // namespace rumitaku
