#include "renumber/shared_outputs.h"

#include <cstddef>
#include <map>
#include <system_error>
#include <utility>

#include "renumber/file_problem.h"
#include "renumber/platform/platform.h"
#include "renumber/problem.h"
#include "renumber/scenario_file.h"

namespace rumitaku {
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
  return {file, folded ? platform::caseFolded(std::move(key)) : std::move(key)};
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

std::vector<std::optional<InputClash>> clashesOf(const std::vector<fs::path>& inputs) {
  std::vector<std::optional<InputClash>> clashes(inputs.size());
  if (inputs.size() < 2) return clashes;
  // Each new file the run may make, whatever its order, and the first input
  // that makes it; only an input that is a file makes one.
  std::vector<std::optional<Place>> outputs(inputs.size());
  std::map<fs::path::string_type, std::size_t> madeBy;
  Folders folders;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    if (inputs[k].empty() || !isOrdinaryFile(inputs[k])) continue;
    if (const std::optional<fs::path> output = outputOf(inputs[k])) {
      outputs[k] = placeOf(*output, platform::foldsCase(inputs[k]), folders);
      madeBy.emplace(outputs[k]->key, k);
    }
  }
  std::map<fs::path::string_type, std::size_t> makers;  // the outputs of the inputs that run
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    if (inputs[k].empty()) continue;
    // An input the run makes is skipped whether it exists yet or not.
    const auto maker =
        madeBy.find(placeOf(resolved(inputs[k]), platform::foldsCase(inputs[k]), folders).key);
    if (maker != madeBy.end() && maker->second != k) {
      clashes[k] = OutputOfAnotherInput{inputs[maker->second]};
    } else if (!outputs[k]) {
      continue;  // its own run says why it makes nothing
    } else if (const auto same = makers.find(outputs[k]->key); same != makers.end()) {
      clashes[k] = SharedOutput{outputs[k]->path, inputs[same->second]};
    } else {
      makers.emplace(outputs[k]->key, k);
    }
  }
  return clashes;
}

}  // namespace rumitaku
