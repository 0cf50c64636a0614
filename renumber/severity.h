// How a problem ends a run. Each kind of problem states its own where it is
// declared, so that a new kind does not compile until it has one.
#pragma once

namespace rumitaku {

enum class Severity {
  Refusal,  // a warning: the run declines the input, shown once the busy cursor is off
  Warning,  // a warning of the numbering itself, shown while the cursor is still busy
  Failure,  // the failure path: unexpected, shown once the cursor is off
};

// The severity a kind of problem declares.
template <typename Kind>
constexpr Severity severityOf(const Kind&) {
  return Kind::kSeverity;
}

}  // namespace rumitaku
