// One pass over the scenario's bytes before anything else: the exact code
// page 932 check and how the lines end, with vector instructions where the
// processor has them and a plain loop that gives the same answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rumitaku::bytes {

struct ByteSurvey {
  static constexpr std::size_t kNone = SIZE_MAX;
  // The first byte 0x01, or the first byte that leads a pair without a valid
  // second byte, whichever comes first; kNone when the bytes are sound.
  std::size_t stop = kNone;
  // Sound, and every CR is followed by LF and every LF follows a CR.
  bool crLfOnly = false;

  bool operator==(const ByteSurvey&) const = default;
};

enum class SurveyKernel { Scalar, Sse2, Avx2 };

// The kernels this processor runs, the plain loop first.
const std::vector<SurveyKernel>& availableSurveyKernels();

ByteSurvey surveyBytes(std::string_view bytes, SurveyKernel kernel);

// The same, the bytes cut after an LF into about that many parts surveyed
// side by side: after an LF a character starts unless the survey stops
// before it, so the first part that stops has the stop.
ByteSurvey surveyBytes(std::string_view bytes, SurveyKernel kernel, std::size_t parts);

// With the kernel in force (kernel_set.h: the fastest of this processor), in parts where the bytes
// are many enough to pay for the threads.
ByteSurvey surveyBytes(std::string_view bytes);

}  // namespace rumitaku::bytes
