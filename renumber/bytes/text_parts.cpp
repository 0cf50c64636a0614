#include "renumber/bytes/text_parts.h"

#include <algorithm>
#include <thread>

namespace rumitaku::bytes {

std::size_t partsFor(std::size_t size) {
  constexpr std::size_t kPartsFrom = std::size_t{2} << 20;
  constexpr std::size_t kMostParts = 8;
  if (size < kPartsFrom) return 1;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostParts);
}

std::vector<std::size_t> cutAfterLf(std::string_view text, std::size_t parts) {
  std::vector<std::size_t> cuts{0};
  for (std::size_t part = 1; part < parts; ++part) {
    const std::size_t from = std::max(cuts.back(), text.size() / parts * part);
    const std::size_t lf = text.find('\n', from);
    if (lf == std::string_view::npos) break;
    if (lf + 1 > cuts.back() && lf + 1 < text.size()) cuts.push_back(lf + 1);
  }
  cuts.push_back(text.size());
  return cuts;
}

void forEachPart(std::size_t partCount, const std::function<void(std::size_t)>& work) {
  std::vector<std::jthread> threads;
  threads.reserve(partCount);
  for (std::size_t part = 1; part < partCount; ++part) threads.emplace_back(work, part);
  if (partCount > 0) work(0);
}

}  // namespace rumitaku::bytes
