// What stops a literal reading before it writes: an unexpected failure, or a
// refusal of an input that the run declines on purpose, each with the words
// the run would show; and the words of what a product stage threw.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "renumber/messages.h"
#include "renumber/problem.h"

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

// The words of a failure, whichever side threw it.
inline std::u16string descriptionOf(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const RenumberFailure*>(&error)) {
    return failure->description();
  }
  if (const auto* problem = dynamic_cast<const ProblemError*>(&error)) {
    return describe(problem->problem());
  }
  if (const auto* file = dynamic_cast<const FileError*>(&error)) return describe(file->problem());
  const std::string what = error.what();
  return std::u16string(what.begin(), what.end());
}

}  // namespace rumitaku
