// The renumbering run: what a front end asks for, how the run talks to the
// user, and the one report it ends in.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "renumber/numbering.h"
#include "renumber/problem.h"

namespace rumitaku {

// What becomes of the result.
struct NewFileBeside {};  // the new file beside the scenario, named after it
struct ToSink {           // the new bytes handed to take in order, block by block; no file
  std::function<void(std::string_view)> take;
};
struct PlanOnly {};   // nothing written: the report holds the plan
struct CheckOnly {};  // nothing written: the report tells whether the result differs
using Destination = std::variant<NewFileBeside, ToSink, PlanOnly, CheckOnly>;

// What a front end asks for.
struct RenumberRequest {
  std::u16string startNumberText;      // as typed
  std::filesystem::path scenarioPath;  // empty when no file has been chosen
  bool replaceSubroutines = false;
  Destination destination = NewFileBeside{};
  // The scenario's bytes where they come from no file (standard input); the
  // path, if any, is not read then.
  std::optional<std::string> scenarioBytes = {};
  // The process ends soon after this run: the new file's bytes are left to
  // the system, which takes a buffer back at the exit several times faster
  // than a free gives it back (201 MB: some 15 ms).
  bool endsTheProcess = false;
};

enum class MessageIcon { Warning, Information, None };

// What a run that went through did.
struct RunSummary {
  std::size_t renumbered = 0;       // targets given an identifier
  std::u16string firstId;           // the first and last identifier given,
  std::u16string lastId;            // both empty when nothing was renumbered
  std::size_t keptSubroutines = 0;  // subroutines that kept their own names
  bool unchanged = false;           // CheckOnly: the result is byte for byte the scenario
  // What a box shows on asking: each target with its identifier and places,
  // in file order; the kept subroutines' names, in file order; whether the
  // new file replaced one of its name.
  std::vector<IdAssignment> plan = {};
  std::vector<std::u16string> keptNames = {};
  bool replacedEarlierOutput = false;
};

// How a run ended; the front ends map it to what they show or return.
enum class RunOutcome { Succeeded, Rejected, Failed };

// The end of a run, whichever way it went.
struct RunReport {
  RunOutcome outcome = RunOutcome::Succeeded;
  std::optional<std::filesystem::path> newFile;  // where one was written
  RunSummary summary;                            // Succeeded
  std::optional<Problem> problem;                // Rejected: the warning; Failed: the failure
};

// How a run talks to the user. showMessage returns once the user has closed it.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual void showMessage(const std::u16string& text, MessageIcon icon) = 0;
  virtual void setBusy(bool on) = 0;
  // Called once, last: by default the box of the run's end, if it has one.
  virtual void showReport(const RunReport& report);
};

// Performs one whole run and reports its end through notifier; returns after
// the last message has been closed. Taken by value, so that a caller can
// hand the scenario's bytes over without a copy.
RunOutcome runRenumber(RenumberRequest request, Notifier& notifier);

}  // namespace rumitaku
