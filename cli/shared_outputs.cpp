#include "cli/shared_outputs.h"

#include <map>
#include <optional>
#include <system_error>

#include "cli/name_case.h"
#include "renumber/file_problem.h"
#include "renumber/platform/platform.h"
#include "renumber/problem.h"
#include "renumber/scenario_file.h"

namespace rumitaku::cli {
namespace {

namespace fs = std::filesystem;

// A file of a run, in the spelling under which its folder compares names.
struct Place {
  fs::path path;
  fs::path::string_type key;
};

// Each folder's links resolved once for all its files: a folder of n
// scenarios costs one resolution, not n.
class Folders {
 public:
  const fs::path& canonical(const fs::path& file) {
    const fs::path given = file.parent_path();
    const auto known = canonical_.find(given);
    if (known != canonical_.end()) return known->second;
    std::error_code error;
    fs::path folder = fs::weakly_canonical(fs::absolute(file, error).parent_path(), error);
    if (error) folder = given;
    return canonical_.emplace(given, std::move(folder)).first->second;
  }

 private:
  std::map<fs::path, fs::path> canonical_;
};

Place placeOf(const fs::path& file, bool folded, Folders& folders) {
  fs::path::string_type key = (folders.canonical(file) / file.filename()).native();
  return {file, folded ? caseFolded(std::move(key)) : std::move(key)};
}

bool isOrdinaryFile(const fs::path& path) {
  try {
    return platform::isOrdinaryFile(path);
  } catch (const FileError&) {
    return false;  // its own run says why
  }
}

std::optional<fs::path> outputOf(const fs::path& scenario) {
  try {
    return outputPathFor(scenario);
  } catch (const ProblemError&) {
    return std::nullopt;  // a name too short makes nothing; its run says so
  }
}

// A link stands for the file it names: a rename over that file changes what it reads.
fs::path resolved(const fs::path& file) {
  std::error_code error;
  if (!fs::is_symlink(file, error)) return file;
  fs::path target = fs::canonical(file, error);
  return error ? file : target;
}

}  // namespace

void refuseSharedOutputs(std::vector<Job>& jobs) {
  if (jobs.size() < 2) return;
  // Each new file the run may make, whatever its order, and the first input
  // that makes it; only an input that is a file makes one.
  std::vector<std::optional<Place>> outputs(jobs.size());
  std::map<fs::path::string_type, const Job*> madeBy;
  Folders folders;
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    const Job& job = jobs[k];
    if (job.scenario.empty() || job.problem || !isOrdinaryFile(job.scenario)) continue;
    if (const std::optional<fs::path> output = outputOf(job.scenario)) {
      outputs[k] = placeOf(*output, foldsCase(job.scenario), folders);
      madeBy.emplace(outputs[k]->key, &job);
    }
  }
  std::map<fs::path::string_type, const Job*> makers;  // the outputs of the inputs that run
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    Job& job = jobs[k];
    if (job.scenario.empty() || job.problem) continue;
    // An input the run makes is skipped whether it exists yet or not.
    const auto maker =
        madeBy.find(placeOf(resolved(job.scenario), foldsCase(job.scenario), folders).key);
    if (maker != madeBy.end() && maker->second != &job) {
      job.problem = OutputOfAnotherInput{maker->second->scenario};
    } else if (!outputs[k]) {
      continue;  // its own run says why it makes nothing
    } else if (const auto same = makers.find(outputs[k]->key); same != makers.end()) {
      job.problem = SharedOutput{outputs[k]->path, same->second->scenario};
    } else {
      makers.emplace(outputs[k]->key, &job);
    }
  }
}

}  // namespace rumitaku::cli
