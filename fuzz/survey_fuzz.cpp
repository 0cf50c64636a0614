// Every kernel of the survey against the plain loop on the same bytes, and
// the loop's stop against the code page's own check and the first 0x01.
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "renumber/bytes/byte_survey.h"
#include "tests/reference/cp932_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  using bytes::ByteSurvey;
  const std::string_view input = fuzz::asBytes(data, size);
  const ByteSurvey loop = bytes::surveyBytes(input, bytes::SurveyKernel::Scalar);
  for (bytes::SurveyKernel kernel : bytes::availableSurveyKernels()) {
    FUZZ_CHECK(bytes::surveyBytes(input, kernel) == loop);
  }
  const void* one = std::memchr(input.data(), 0x01, input.size());
  const std::size_t oneAt =
      one ? static_cast<std::size_t>(static_cast<const char*>(one) - input.data())
          : ByteSurvey::kNone;
  FUZZ_CHECK(loop.stop == std::min(oneAt, findInvalidCp932(input).value_or(ByteSurvey::kNone)));
  return 0;
}
