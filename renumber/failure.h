// What stops a run before it writes: an unexpected failure, or a refusal of an
// input the run declines on purpose. Both carry a Japanese description.
#pragma once

#include <stdexcept>
#include <string>

namespace rumitaku {

// Reported by the failure path: "想定外エラー。残念。", then the description.
class RenumberFailure : public std::runtime_error {
 public:
  explicit RenumberFailure(std::u16string description)
      : std::runtime_error("renumber failure"), description_(std::move(description)) {}
  const std::u16string& description() const noexcept { return description_; }

 private:
  std::u16string description_;
};

// Reported as a warning, nothing written: the description's first line says
// what is wrong, and after CR LF comes the reason. A kind of failure, so that
// code which only stops at failures stops at refusals too.
class RenumberRefusal : public RenumberFailure {
 public:
  using RenumberFailure::RenumberFailure;
};

}  // namespace rumitaku
