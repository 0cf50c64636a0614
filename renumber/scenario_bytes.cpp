/*
 * Hands a scenario's bytes on, as a string to change or a view with its keeper, and lets a plain
 * buffer stand in as a read-only source.
 */
#include "renumber/scenario_bytes.h"

#include <algorithm>

namespace rumitaku {
namespace {

class HeldBuffer final : public ScenarioBytes::Source {
 public:
  explicit HeldBuffer(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string_view bytes() const override { return bytes_; }
  bool unchanged() const override { return true; }

 private:
  std::string bytes_;
};

}  // namespace

ScenarioBytes ScenarioBytes::readOnly(std::string bytes) {
  return ScenarioBytes(std::make_shared<const HeldBuffer>(std::move(bytes)));
}

std::string ScenarioBytes::toString() && {
  if (!source_) return std::move(owned_);
  constexpr std::size_t kChunk = std::size_t{4} << 20;
  const std::string_view bytes = source_->bytes();
  std::string copy;
  copy.reserve(bytes.size());
  // 10 MiB goes in steps of 4, 4 and 2, each released only once copied.
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t length = std::min(kChunk, bytes.size() - at);
    copy.append(bytes.substr(at, length));
    source_->release(at, length);
  }
  return copy;
}

ScenarioBytes::Kept ScenarioBytes::kept() && {
  if (source_) {
    // Taken first: source_ is null after the move.
    const std::string_view bytes = source_->bytes();
    return {std::move(source_), bytes};
  }
  // Moved before the view is taken, as a short string's characters can lie inside the string
  // object itself.
  auto buffer = std::make_shared<const std::string>(std::move(owned_));
  const std::string_view bytes = *buffer;
  return {std::move(buffer), bytes};
}

}  // namespace rumitaku
