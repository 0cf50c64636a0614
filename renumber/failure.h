// The one kind of unexpected failure a run reports: a Japanese description.
#pragma once

#include <stdexcept>
#include <string>

namespace rumitaku {

class RenumberFailure : public std::runtime_error {
 public:
  explicit RenumberFailure(std::u16string description)
      : std::runtime_error("renumber failure"), description_(std::move(description)) {}
  const std::u16string& description() const noexcept { return description_; }

 private:
  std::u16string description_;
};

}  // namespace rumitaku
