// What stops a run, as facts: a file problem, or what the inputs, the
// scenario's text or the numbering are found to be. The lower floors throw
// them as a ProblemError (files as a FileError); each kind declares its
// severity, by which the run ends, and messages.cpp alone puts them into words.
#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "renumber/codec/apparent_encoding.h"
#include "renumber/file_problem.h"
#include "renumber/numbering.h"
#include "renumber/scenario_bytes.h"  // kLargestScenario
#include "renumber/severity.h"

namespace rumitaku {

// The inputs.
struct StartNumberOutOfRange {
  static constexpr Severity kSeverity = Severity::Refusal;
};
struct StartNumberTooLarge {
  static constexpr Severity kSeverity = Severity::Failure;
  std::u16string text;  // as typed
};
struct NoScenarioPath {
  static constexpr Severity kSeverity = Severity::Refusal;
};
// Nothing the run can read stands at the path; folder when a folder does.
struct ScenarioMissing {
  static constexpr Severity kSeverity = Severity::Refusal;
  std::filesystem::path scenario;
  bool folder = false;
};
struct OutputNameTooShort {
  static constexpr Severity kSeverity = Severity::Failure;
  std::filesystem::path scenario;
};

// The scenario's bytes: the line counts from 1.
struct UndecodableBytes {
  static constexpr Severity kSeverity = Severity::Refusal;
  std::size_t line = 0;
  std::u16string shownBytes;  // the bytes that start no character, in hex
  ApparentEncoding apparent = ApparentEncoding::Unknown;  // what the whole file seems to be
};
struct LineMarkByte {
  static constexpr Severity kSeverity = Severity::Refusal;
  std::size_t line = 0;
};
// More bytes than kLargestScenario (scenario_bytes.h).
struct ScenarioTooLarge {
  static constexpr Severity kSeverity = Severity::Failure;
};

// The scan, the name checks and the numbering. Names come made fit to show;
// lines count from 1.
struct NameStartsWithBrace {
  static constexpr Severity kSeverity = Severity::Failure;
};
struct CounterOverflow {
  static constexpr Severity kSeverity = Severity::Failure;
};
struct DuplicateName {
  static constexpr Severity kSeverity = Severity::Warning;
  std::u16string name;
  std::vector<std::size_t> lines;  // of each event in play that bears it
};
struct OverlappingNames {
  static constexpr Severity kSeverity = Severity::Warning;
  std::u16string name;
  std::u16string container;  // the name it stands inside
  std::size_t nameLine = 0;
  std::size_t containerLine = 0;
};
struct LeftoverMarker {
  static constexpr Severity kSeverity = Severity::Warning;
  std::u16string marker;
};
struct LimitExceeded {
  static constexpr Severity kSeverity = Severity::Warning;
  LimitFacts facts;
};

// What cannot happen unless the program itself is wrong.
enum class Inconsistency { ChecksDisagree, CheckedBytesUnreadable };
struct InternalError {
  static constexpr Severity kSeverity = Severity::Failure;
  Inconsistency what;
};
struct OutOfMemory {
  static constexpr Severity kSeverity = Severity::Failure;
};
// An exception of the standard library or the system that names itself only.
struct UnforeseenError {
  static constexpr Severity kSeverity = Severity::Failure;
  std::string what;
};

using Problem = std::variant<FileProblem, StartNumberOutOfRange, StartNumberTooLarge,
                             NoScenarioPath, ScenarioMissing, OutputNameTooShort, UndecodableBytes,
                             LineMarkByte, ScenarioTooLarge, NameStartsWithBrace, CounterOverflow,
                             DuplicateName, OverlappingNames, LeftoverMarker, LimitExceeded,
                             InternalError, OutOfMemory, UnforeseenError>;

// The severity of whichever kind the problem is.
inline Severity severityOf(const Problem& problem) {
  return std::visit([](const auto& kind) { return severityOf(kind); }, problem);
}

class ProblemError : public std::exception {
 public:
  explicit ProblemError(Problem problem) : problem_(std::move(problem)) {}
  const Problem& problem() const noexcept { return problem_; }
  const char* what() const noexcept override { return "run problem"; }

 private:
  Problem problem_;
};

}  // namespace rumitaku
