/*
 * Cuts a text just after line feeds near evenly spaced offsets, so that no line is split between
 * parts.
 */
#include "renumber/bytes/text_parts.h"

#include <algorithm>

namespace rumitaku::bytes {

std::vector<std::size_t> cutAfterLf(std::string_view text, std::size_t parts) {
  std::vector<std::size_t> cuts{0};
  for (std::size_t part = 1; part < parts; ++part) {
    const std::size_t from = std::max(cuts.back(), text.size() / parts * part);
    const std::size_t lf = text.find('\n', from);
    if (lf == std::string_view::npos) break;
    // A cut found twice or at the text's end would make an empty part.
    if (lf + 1 > cuts.back() && lf + 1 < text.size()) cuts.push_back(lf + 1);
  }
  cuts.push_back(text.size());
  return cuts;
}

}  // namespace rumitaku::bytes
