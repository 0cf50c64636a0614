// The renumbering run behind the start button: its request, how it talks to
// the user, and what it reports at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/numbering.h"

namespace rumitaku {

// The input of one run, as the window holds it.
struct RenumberRequest {
  std::u16string startNumberText;      // as typed
  std::filesystem::path scenarioPath;  // empty when no file has been chosen
  bool replaceSubroutines = false;     // chkSub ticked
  bool dryRun = false;                 // everything but writing; the plan goes to showPlan
  // What a console gives instead: a start number it has checked already (the
  // text is not read then); the scenario's bytes themselves, read from no file
  // (the path is not used then); a place for the result instead of a file
  // beside the scenario; checking only, which writes nothing and tells in the
  // summary whether the result is the scenario as it stands.
  std::optional<std::int32_t> startNumber = {};
  std::optional<std::string> scenarioBytes = {};
  std::function<void(std::string_view)> resultSink = {};
  bool checkOnly = false;
};

enum class MessageIcon { Warning, Information, None };

// What a run that went through did, for a front end that reports it.
struct RunSummary {
  std::size_t renumbered = 0;       // targets given an identifier
  std::u16string firstId;           // the first and last identifier given,
  std::u16string lastId;            // both empty when nothing was renumbered
  std::size_t keptSubroutines = 0;  // subroutines that kept their own names
  bool unchanged = false;           // checkOnly: the result is byte for byte the scenario
  // What a box shows on asking: each target with its identifier and places,
  // in file order; the kept subroutines' names, in file order; whether the
  // new file replaced one of its name.
  std::vector<IdAssignment> plan = {};
  std::vector<std::u16string> keptNames = {};
  bool replacedEarlierOutput = false;
};

// How a run ended; the front ends map it to what they show or return.
enum class RunOutcome { Succeeded, Rejected, Failed };

// How a run talks to the user. showMessage returns once the user has closed it.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual void showMessage(const std::u16string& text, MessageIcon icon) = 0;
  virtual void setBusy(bool on) = 0;
  // Called instead of writing when the request is a dry run.
  virtual void showPlan(const std::vector<IdAssignment>& plan) { (void)plan; }
  // Called last in a run that went through, dry runs included.
  virtual void showSummary(const RunSummary& summary) { (void)summary; }
};

// Performs one whole run and reports every outcome through notifier; returns
// after the last message has been closed.
RunOutcome runRenumber(const RenumberRequest& request, Notifier& notifier);

}  // namespace rumitaku
