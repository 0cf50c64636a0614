// What stops a run, as facts: a file problem, or what the inputs, the
// scenario's text or the numbering are found to be. The lower floors throw
// them as a ProblemError (files as a FileError); the run decides whether one
// is a warning or a failure, and messages.cpp alone puts them into words.
#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "renumber/file_problem.h"
#include "renumber/numbering.h"

namespace rumitaku {

// The inputs.
struct StartNumberOutOfRange {};
struct StartNumberTooLarge {
  std::u16string text;  // as typed
};
struct NoScenarioPath {};
struct ScenarioMissing {};
struct OutputNameTooShort {
  std::filesystem::path scenario;
};

// The scenario's bytes: the line counts from 1.
struct UndecodableBytes {
  std::size_t line = 0;
  std::u16string shownBytes;  // the bytes that start no character, in hex
  bool looksLikeUtf8 = false;
};
struct LineMarkByte {
  std::size_t line = 0;
};
struct ScenarioTooLarge {};

// The scan, the name checks and the numbering. Names come made fit to show;
// lines count from 1.
struct NameStartsWithBrace {};
struct CounterOverflow {};
struct DuplicateName {
  std::u16string name;
  std::vector<std::size_t> lines;  // of each event in play that bears it
};
struct OverlappingNames {
  std::u16string name;
  std::u16string container;  // the name it stands inside
  std::size_t nameLine = 0;
  std::size_t containerLine = 0;
};
struct LeftoverMarker {
  std::u16string marker;
};
struct LimitExceeded {
  LimitFacts facts;
};

// What cannot happen unless the program itself is wrong.
enum class Inconsistency { ChecksDisagree, CheckedBytesUnreadable };
struct InternalError {
  Inconsistency what;
};
struct OutOfMemory {};
// An exception of the standard library or the system that names itself only.
struct UnforeseenError {
  std::string what;
};

using Problem = std::variant<FileProblem, StartNumberOutOfRange, StartNumberTooLarge,
                             NoScenarioPath, ScenarioMissing, OutputNameTooShort, UndecodableBytes,
                             LineMarkByte, ScenarioTooLarge, NameStartsWithBrace, CounterOverflow,
                             DuplicateName, OverlappingNames, LeftoverMarker, LimitExceeded,
                             InternalError, OutOfMemory, UnforeseenError>;

class ProblemError : public std::exception {
 public:
  explicit ProblemError(Problem problem) : problem_(std::move(problem)) {}
  const Problem& problem() const noexcept { return problem_; }
  const char* what() const noexcept override { return "run problem"; }

 private:
  Problem problem_;
};

}  // namespace rumitaku
