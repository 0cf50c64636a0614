/*
 * Hands on a scenario's bytes from an owned or a shared buffer, copying where shared ones must
 * become changeable.
 */
#include "renumber/scenario_bytes.h"

namespace rumitaku {

ScenarioBytes ScenarioBytes::readOnly(std::string bytes) {
  ScenarioBytes held;
  held.shared_ = std::make_shared<const std::string>(std::move(bytes));
  return held;
}

std::string ScenarioBytes::toString() && {
  if (shared_) return *shared_;
  return std::move(owned_);
}

ScenarioBytes::Kept ScenarioBytes::kept() && {
  std::shared_ptr<const std::string> buffer =
      shared_ ? std::move(shared_) : std::make_shared<const std::string>(std::move(owned_));
  // Taken before the return moves buffer away and leaves it null; the string itself stays put.
  const std::string_view bytes = *buffer;
  return {std::move(buffer), bytes};
}

}  // namespace rumitaku
