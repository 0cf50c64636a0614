// The seam between the run and a pipeline: the scenario's bytes and the
// options in; the new file's bytes and the plan out. What stops the run, a
// warning or a failure, is thrown as a ProblemError of its kind.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "renumber/new_file_bytes.h"
#include "renumber/numbering.h"
#include "renumber/problem.h"

namespace rumitaku {

struct RewriteOptions {
  int startNumber = 0;  // 0 to 9999, as the run accepts it
  bool replaceSubroutines = false;
};

struct RewriteResult {
  NewFileBytes bytes;               // the new file
  std::vector<IdAssignment> plan;   // each target with its identifier
  std::size_t keptSubroutines = 0;  // subroutines that keep their own names
  std::vector<std::u16string> keptNames =
      {};  // their names, in file order, where the pipeline tells
};

}  // namespace rumitaku
