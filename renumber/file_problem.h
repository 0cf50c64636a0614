// What went wrong with a file, as facts: what was being done to which file,
// and what the system said or the run found. The platform throws them as a
// FileError; the run decides whether one is a warning or a failure, and
// messages.cpp alone puts them into the user's words.
#pragma once

#include <exception>
#include <filesystem>
#include <utility>

#include "renumber/severity.h"

namespace rumitaku {

enum class Subject { Scenario, NewFile, Folder, StandardInput, StandardOutput };

enum class Action { Check, Open, Read, Create, Write, Flush, Close, List };

// Why a call failed, as far as the system's code tells it.
enum class Cause {
  Absent,
  NotAFolder,
  Denied,
  FolderOfThatName,
  NoSpace,
  QuotaReached,
  ReadOnlyPlace,
  PathTooLong,
  NameTooLong,
  TooManyLinks,
  IoError,
  FileTooLarge,
  TooManyOpenFiles,
  InUse,
  WriteProtected,
  DriveNotReady,
  NoDrive,
  BadName,
  NetworkUnreachable,
  Closed,
  OutOfMemory,
  Interrupted,        // a signal broke off a call that cannot be retried
  SystemOutOfMemory,  // the system's own memory, not the scenario's size
  TooLargeForSystem,  // a size or number the system's call cannot give
  StaleHandle,        // a network file that went away under its handle
  DeviceGone,         // no device or driver behind the name
  TimedOut,
  Busy,
  Other,  // only the code itself tells
};

// The system's own code: errno, or on Windows GetLastError.
struct SystemCode {
  long long value = 0;
  bool windows = false;
  friend bool operator==(const SystemCode&, const SystemCode&) = default;
};

// What the run found of the files themselves, beyond a call that failed.
enum class Finding {
  None,  // a call failed: the cause and the code tell why
  ScenarioNotOrdinary,
  ScenarioChangedWhileRead,
  ScenarioBeingWritten,
  OutputReadOnly,
  OutputInUse,
  FolderInOutputsPlace,
  OutputNotReplaceable,
  OutputIsTheScenario,  // other: the scenario
  ScenarioTooLarge,     // larger than kLargestScenario, seen before the read
  // The new file stands under its name, but the folder could not be flushed:
  // a power loss may still take it away. The cause and code tell why.
  OutputNotDurable,
};

struct FileProblem {
  Action action = Action::Read;
  Subject subject = Subject::Scenario;
  std::filesystem::path path;
  Finding finding = Finding::None;
  Cause cause = Cause::Other;
  SystemCode code = {};
  std::filesystem::path other = {};
};

// What a finding, or a call that failed, makes of the run. No default: a new
// finding does not compile without its severity.
constexpr Severity severityOf(Finding finding) {
  switch (finding) {
    case Finding::ScenarioNotOrdinary:
    case Finding::ScenarioChangedWhileRead:
    case Finding::ScenarioBeingWritten:
    case Finding::OutputIsTheScenario:
      return Severity::Refusal;
    case Finding::None:
    case Finding::OutputReadOnly:
    case Finding::OutputInUse:
    case Finding::FolderInOutputsPlace:
    case Finding::OutputNotReplaceable:
    case Finding::OutputNotDurable:  // the new file stands: what it lacks is unforeseen
    case Finding::ScenarioTooLarge:  // as the same size met in the bytes
      return Severity::Failure;
  }
  return Severity::Failure;  // not reached: every finding is named above
}

constexpr Severity severityOf(const FileProblem& problem) { return severityOf(problem.finding); }

class FileError : public std::exception {
 public:
  explicit FileError(FileProblem problem) : problem_(std::move(problem)) {}
  const FileProblem& problem() const noexcept { return problem_; }
  const char* what() const noexcept override { return "file problem"; }

 private:
  FileProblem problem_;
};

// A finding about a file, thrown where it is made.
[[noreturn]] inline void throwFinding(Finding finding, Action action, Subject subject,
                                      const std::filesystem::path& path,
                                      const std::filesystem::path& other = {}) {
  throw FileError({.action = action,
                   .subject = subject,
                   .path = path,
                   .finding = finding,
                   .cause = Cause::Other,
                   .code = {},
                   .other = other});
}

}  // namespace rumitaku
