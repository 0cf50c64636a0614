/*
 * Reports a broken property on stderr and ends the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_input.h"

namespace rumitaku::fuzz {

void propertyFailed(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  // Keeps the [[noreturn]] promise; libFuzzer treats the abort as a crash.
  std::abort();
}

}  // namespace rumitaku::fuzz
