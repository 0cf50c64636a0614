// Where each target's first places stand in the text, as line numbers: the
// starts are noted while the rewrite finds its places, and the lines are
// counted once afterwards, in one walk up to the last start noted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "renumber/numbering.h"

namespace rumitaku {

class FirstPlaces {
 public:
  explicit FirstPlaces(std::size_t targets) : starts_(targets) {}

  bool wants(std::size_t target) const { return starts_[target].size() < kPlaceLinesKept; }
  // A place of target starting at start, noted while it is one of the first.
  void note(std::size_t target, std::size_t start) {
    if (wants(target)) starts_[target].push_back(start);
  }
  std::vector<std::size_t>& startsOf(std::size_t target) { return starts_[target]; }

  // The lines of the starts noted, target by target, counting the lineEnd
  // units of text before each (lines count from 1).
  template <class Char>
  std::vector<std::vector<std::size_t>> lines(std::basic_string_view<Char> text,
                                              Char lineEnd) const {
    std::vector<std::size_t> all;
    for (const auto& starts : starts_) all.insert(all.end(), starts.begin(), starts.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::vector<std::size_t> lineOf(all.size());
    std::size_t counted = 0;
    std::size_t line = 1;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const std::size_t upTo = std::min(all[i], text.size());
      line += static_cast<std::size_t>(
          std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                     text.begin() + static_cast<std::ptrdiff_t>(upTo), lineEnd));
      counted = upTo;
      lineOf[i] = line;
    }
    std::vector<std::vector<std::size_t>> result(starts_.size());
    for (std::size_t a = 0; a < starts_.size(); ++a) {
      for (const std::size_t start : starts_[a]) {
        const auto at = std::lower_bound(all.begin(), all.end(), start) - all.begin();
        result[a].push_back(lineOf[static_cast<std::size_t>(at)]);
      }
    }
    return result;
  }

  // Sets each assignment's placeLines from the starts noted.
  template <class Char>
  void writeLines(std::vector<IdAssignment>& plan, std::basic_string_view<Char> text,
                  Char lineEnd) const {
    std::vector<std::vector<std::size_t>> found = lines(text, lineEnd);
    for (std::size_t a = 0; a < plan.size() && a < found.size(); ++a) {
      plan[a].placeLines = std::move(found[a]);
    }
  }

 private:
  std::vector<std::vector<std::size_t>> starts_;
};

}  // namespace rumitaku
