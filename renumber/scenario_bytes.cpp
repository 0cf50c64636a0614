#include "renumber/scenario_bytes.h"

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

ScenarioBytes::Kept ScenarioBytes::kept() && {
  if (source_) {
    const std::string_view bytes = source_->bytes();
    return {std::move(source_), bytes};
  }
  auto buffer = std::make_shared<const std::string>(std::move(owned_));
  const std::string_view bytes = *buffer;
  return {std::move(buffer), bytes};
}

}  // namespace rumitaku
