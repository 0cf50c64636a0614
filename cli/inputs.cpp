/*
 * Expands command-line inputs into a flat list of jobs, in the order the inputs were given and
 * without removing duplicates. A folder is listed, filtered by file name and sorted, and gives one
 * job per scenario; when the listing fails or finds nothing it gives a single job that carries the
 * problem instead. Errors of the listing travel as exceptions up to addFolder, which turns them
 * into a FileProblem, so one unreadable folder does not stop the other inputs.
 */
#include "cli/inputs.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "cli/options.h"
#include "renumber/platform/platform.h"

namespace rumitaku::cli {
namespace {

namespace fs = std::filesystem;

bool endsWithIgnoringAsciiCase(const fs::path::string_type& name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  // The suffix must be given in lower case, since only the name's letters are folded: ".SNR"
  // matches ".snr".
  return std::equal(suffix.begin(), suffix.end(),
                    name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char want, auto got) {
                      const auto lower = (got >= 'A' && got <= 'Z') ? got - 'A' + 'a' : got;
                      return static_cast<decltype(got)>(want) == lower;
                    });
}

bool isFolder(const fs::path& input) {
  std::error_code error;
  // A failed check counts as no folder, so a missing path becomes a scenario job.
  return fs::is_directory(input, error);
}

// *.snr in any case, except the tool's own outputs *_rnm.snr.
bool isScenarioName(const fs::path& name) {
  const fs::path::string_type& native = name.native();
  return endsWithIgnoringAsciiCase(native, ".snr") &&
         !endsWithIgnoringAsciiCase(native, "_rnm.snr");
}

std::vector<fs::path> scenariosIn(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::error_code error;
    // Leaves out a folder named like x.snr; an entry whose type cannot be read stays in.
    if (entry.is_directory(error)) continue;
    if (isScenarioName(entry.path().filename())) found.push_back(entry.path());
  }
  // Names that differ only in case keep one order: the bytes decide between them.
  auto orderOf = [](const fs::path& scenario) {
    fs::path::string_type name = scenario.filename().native();
    fs::path::string_type key = platform::nameOrderKey(name);
    return std::make_pair(std::move(key), std::move(name));
  };
  std::sort(found.begin(), found.end(),
            [&orderOf](const fs::path& a, const fs::path& b) { return orderOf(a) < orderOf(b); });
  return found;
}

Job scenarioJob(fs::path scenario, bool fromFolder) {
  Job job;
  job.scenario = std::move(scenario);
  job.fromFolder = fromFolder;
  return job;
}

Job folderProblemJob(ConsoleProblem problem) {
  Job job;
  job.fromFolder = true;
  job.problem = std::move(problem);
  return job;
}

// The standard library tells why a listing failed by errno (the generic
// category) on every system, and by the system's own code otherwise.
Cause causeOfErrno(const std::error_code& error) {
  using std::errc;
  const std::pair<errc, Cause> causes[] = {
      {errc::permission_denied, Cause::Denied},
      {errc::no_such_file_or_directory, Cause::Absent},
      {errc::not_a_directory, Cause::NotAFolder},
      {errc::io_error, Cause::IoError},
      {errc::too_many_files_open, Cause::TooManyOpenFiles},
      {errc::too_many_symbolic_link_levels, Cause::TooManyLinks},
      {errc::filename_too_long, Cause::PathTooLong},
      {errc::not_enough_memory, Cause::OutOfMemory}};
  for (const auto& [condition, cause] : causes) {
    // Compares by condition, not by raw number, so codes of another category can match too.
    if (error == condition) return cause;
  }
  return Cause::Other;
}

FileProblem listingFailed(const fs::path& folder, const std::error_code& error) {
  FileProblem problem{.action = Action::List, .subject = Subject::Folder, .path = folder};
  const auto value = static_cast<unsigned long>(error.value());
  // The value is taken as a system code only in this category; in others it is matched by
  // condition and kept as a non-Windows code.
  if (error.category() == std::system_category()) {
    problem.cause = platform::causeOf(value);
    problem.code = platform::systemCode(value);
  } else {
    problem.cause = causeOfErrno(error);
    problem.code = {.value = error.value(), .windows = false};
  }
  return problem;
}

void addFolder(const fs::path& folder, std::vector<Job>& jobs) {
  std::vector<fs::path> scenarios;
  try {
    // Assigned only when the whole listing succeeds: a failure partway leaves no scenarios, just
    // the problem.
    scenarios = scenariosIn(folder);
  } catch (const fs::filesystem_error& error) {
    jobs.push_back(folderProblemJob(listingFailed(folder, error.code())));
    return;
  }
  if (scenarios.empty()) jobs.push_back(folderProblemJob(FolderWithoutScenarios{folder}));
  for (fs::path& scenario : scenarios) jobs.push_back(scenarioJob(std::move(scenario), true));
}

}  // namespace

std::vector<Job> jobsFor(const std::vector<fs::path>& inputs) {
  std::vector<Job> jobs;
  for (const fs::path& input : inputs) {
    // The name for the standard streams is compared first, so a folder of that name is not listed.
    if (input != kStandardStreams && isFolder(input)) {
      addFolder(input, jobs);
    } else {
      jobs.push_back(scenarioJob(input, false));
    }
  }
  return jobs;
}

}  // namespace rumitaku::cli
