// The byte pipeline against the UTF-16 ones on any file: the same new bytes,
// plan, warning or failure. The first byte chooses the start number and the
// subroutine option, the rest is the scenario file.
#include <array>

#include "fuzz/fuzz_input.h"
#include "tests/reference/pipelines.h"

namespace rumitaku::fuzz {
namespace {

constexpr std::array<int, 8> kStartNumbers{0, 1, 7, 9990, 9998, 9999, 42, 5000};

// The literal pipeline is quadratic; beyond this size only the one-pass one.
constexpr std::size_t kLiteralLimit = 4096;

}  // namespace
}  // namespace rumitaku::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  if (size == 0) return 0;
  const std::string_view bytes = fuzz::asBytes(data + 1, size - 1);
  const RewriteOptions options{.startNumber = fuzz::kStartNumbers[data[0] & 7],
                               .replaceSubroutines = (data[0] & 8) != 0};
  const reference::PipelineOutcome product =
      reference::outcomeOf(reference::bytePipeline(), bytes, options);
  FUZZ_CHECK(reference::outcomeOf(reference::onePassPipeline(), bytes, options) == product);
  if (bytes.size() <= fuzz::kLiteralLimit) {
    FUZZ_CHECK(reference::outcomeOf(reference::literalPipeline(), bytes, options) == product);
  }
  return 0;
}
