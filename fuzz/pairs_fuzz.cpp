// Where names may begin: every kernel of the pair filter against its plain
// loop, and the finder with each kernel and without the filter against a
// look at every position. The first byte is how many names lead the input,
// each of the next bytes less 0x20 (at most 0x1F) a name's length.
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "renumber/bytes/name_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  using namespace rumitaku::bytes;
  if (size == 0) return 0;
  const std::size_t count = data[0] % 16;
  std::size_t at = 1;
  std::vector<std::string_view> names;
  for (std::size_t n = 0; n < count && at < size; ++n) {
    const std::size_t length = data[at++] % 0x20;
    if (at + length > size) break;
    names.push_back(fuzz::asBytes(data + at, length));
    at += length;
  }
  // A name of a lone lead byte has no second byte to look at.
  const Cp932Bytes& classes = cp932Bytes();
  std::erase_if(names, [&](std::string_view name) {
    return name.size() == 1 && classes.isLead(static_cast<unsigned char>(name[0]));
  });
  const NameBeginnings beginnings(names);
  const std::string_view text = fuzz::asBytes(data + at, size - at);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const PairCandidates plain =
      scanPairs(bytes, text.size(), 0, beginnings.filter(), PairKernel::Scalar);
  for (PairKernel kernel : availablePairKernels()) {
    const PairCandidates found = scanPairs(bytes, text.size(), 0, beginnings.filter(), kernel);
    FUZZ_CHECK(found.base == plain.base && found.mask == plain.mask);
  }
  if (text.empty()) return 0;
  std::vector<std::optional<PairKernel>> kernels{std::nullopt};
  for (PairKernel kernel : availablePairKernels()) kernels.emplace_back(kernel);
  for (const std::optional<PairKernel>& kernel : kernels) {
    BeginningFinder finder(beginnings, text, kernel);
    std::size_t expected = 0;
    while (expected + 1 < text.size() && !beginnings.at(bytes + expected)) ++expected;
    for (std::size_t found = finder.next(0);; found = finder.next(found + 1)) {
      FUZZ_CHECK(found == expected || (expected + 1 >= text.size() && found + 1 >= text.size()));
      if (found + 1 >= text.size()) break;
      expected = found + 1;
      while (expected + 1 < text.size() && !beginnings.at(bytes + expected)) ++expected;
    }
  }
  return 0;
}
