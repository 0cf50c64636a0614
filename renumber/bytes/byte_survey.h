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

// With the fastest kernel of this processor.
ByteSurvey surveyBytes(std::string_view bytes);

}  // namespace rumitaku::bytes
