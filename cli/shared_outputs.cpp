#include "cli/shared_outputs.h"

#include <map>
#include <optional>
#include <system_error>

#include "cli/name_case.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"
#include "renumber/scenario_file.h"

namespace rumitaku::cli {
namespace {

namespace fs = std::filesystem;

// A file of a run, in the spelling under which its folder compares names.
struct Place {
  fs::path path;
  fs::path::string_type key;
};

Place placeOf(const fs::path& file, bool folded) {
  std::error_code error;
  fs::path folder = fs::weakly_canonical(fs::absolute(file, error).parent_path(), error);
  if (error) folder = file.parent_path();
  fs::path::string_type key = (folder / file.filename()).native();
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

std::u16string sameOutput(const Place& output, const Job& first) {
  return u"新しいファイル「" + displayPath(output.path) + u"」は「" + displayPath(first.scenario) +
         u"」の新しいファイルと同じになるため、このファイルは処理しません。";
}

std::u16string replacedFirst(const Job& first) {
  return u"このファイルは「" + displayPath(first.scenario) +
         u"」の新しいファイルで置き換えられるため、処理しません。";
}

}  // namespace

void refuseSharedOutputs(std::vector<Job>& jobs) {
  if (jobs.size() < 2) return;
  std::map<fs::path::string_type, const Job*> makers;  // the first job for each output
  for (Job& job : jobs) {
    if (job.scenario.empty() || !isOrdinaryFile(job.scenario)) continue;
    const bool folded = foldsCase(job.scenario);
    const std::optional<fs::path> output = outputOf(job.scenario);
    const std::optional<Place> place =
        output ? std::optional(placeOf(*output, folded)) : std::nullopt;
    const auto same = place ? makers.find(place->key) : makers.end();
    const auto replaced = makers.find(placeOf(resolved(job.scenario), folded).key);
    if (same != makers.end()) {
      job.refusal = sameOutput(*place, *same->second);
    } else if (replaced != makers.end()) {
      job.refusal = replacedFirst(*replaced->second);
    } else if (place) {
      makers.emplace(place->key, &job);
    }
  }
}

}  // namespace rumitaku::cli
