// Where each target's first places stand in the text, as line numbers: the
// starts are noted while the rewrite finds its places, and the lines are
// counted once afterwards, up to the last start noted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "renumber/numbering.h"
#include "renumber/side_by_side.h"

namespace rumitaku {

class FirstPlaces {
 public:
  // One block for all targets, taken before the rewrite's own memory.
  explicit FirstPlaces(std::size_t targets)
      : starts_(targets * kPlaceLinesKept), noted_(targets, 0) {}

  bool wants(std::size_t target) const { return noted_[target] < kPlaceLinesKept; }
  // A place of target starting at start, noted while it is one of the first.
  void note(std::size_t target, std::size_t start) {
    if (wants(target)) starts_[target * kPlaceLinesKept + noted_[target]++] = start;
  }
  // Room for the starts of target's first places, which a pass fills itself,
  // then tells how many it found.
  std::size_t* roomOf(std::size_t target) { return &starts_[target * kPlaceLinesKept]; }
  void setNoted(std::size_t target, std::size_t found) {
    noted_[target] = std::min(found, kPlaceLinesKept);
  }

  // The lines of the starts noted, target by target, counting the lineEnd
  // units of text before each (lines count from 1).
  template <class Char>
  std::vector<std::vector<std::size_t>> lines(std::basic_string_view<Char> text,
                                              Char lineEnd) const {
    std::vector<std::size_t> all;
    for (std::size_t t = 0; t < noted_.size(); ++t) {
      all.insert(all.end(), startsOf(t).begin(), startsOf(t).end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    const std::vector<std::size_t> lineOf = linesOfStarts(all, text, lineEnd);
    std::vector<std::vector<std::size_t>> result(noted_.size());
    for (std::size_t t = 0; t < noted_.size(); ++t) {
      for (const std::size_t start : startsOf(t)) {
        const auto at = std::lower_bound(all.begin(), all.end(), start) - all.begin();
        result[t].push_back(lineOf[static_cast<std::size_t>(at)]);
      }
    }
    return result;
  }

  // The line of each of starts, which ascend, counting the lineEnd units of
  // text before it (lines count from 1): in parts side by side up to the last
  // start, each part's own count then put after the line ends of the parts
  // before it.
  template <class Char>
  static std::vector<std::size_t> linesOfStarts(const std::vector<std::size_t>& starts,
                                                std::basic_string_view<Char> text, Char lineEnd) {
    std::vector<std::size_t> lines(starts.size());
    if (starts.empty()) return lines;
    const std::size_t upTo = std::min(starts.back(), text.size());
    const std::size_t parts = partsFor(upTo);
    std::vector<std::size_t> firstStart(parts + 1, starts.size());
    std::vector<std::size_t> endsIn(parts, 0);
    forEachPart(parts, [&](std::size_t k) {
      const std::size_t from = upTo / parts * k;
      const std::size_t to = k + 1 == parts ? upTo : upTo / parts * (k + 1);
      std::size_t i = static_cast<std::size_t>(
          std::lower_bound(starts.begin(), starts.end(), from) - starts.begin());
      firstStart[k] = i;
      std::size_t counted = from;
      std::size_t ends = 0;
      // The last part takes every start left, those past the text too.
      for (; i < starts.size() && (starts[i] < to || k + 1 == parts); ++i) {
        const std::size_t at = std::min(starts[i], upTo);
        ends += countOf(text.substr(counted, at - counted), lineEnd);
        counted = at;
        lines[i] = ends;
      }
      endsIn[k] = ends + countOf(text.substr(counted, to - counted), lineEnd);
    });
    std::size_t before = 1;
    for (std::size_t k = 0; k < parts; ++k) {
      for (std::size_t i = firstStart[k]; i < firstStart[k + 1]; ++i) lines[i] += before;
      before += endsIn[k];
    }
    return lines;
  }

  // How many units of text are unit, in blocks counted in one byte each:
  // the compiler makes vector compares of that loop, not of std::count's.
  template <class Char>
  static std::size_t countOf(std::basic_string_view<Char> text, Char unit) {
    std::size_t count = 0;
    while (!text.empty()) {
      const std::size_t block = std::min<std::size_t>(text.size(), 255);
      unsigned char inBlock = 0;
      for (std::size_t i = 0; i < block; ++i) {
        inBlock = static_cast<unsigned char>(inBlock + (text[i] == unit ? 1 : 0));
      }
      count += inBlock;
      text.remove_prefix(block);
    }
    return count;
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
  std::span<const std::size_t> startsOf(std::size_t target) const {
    return {starts_.data() + target * kPlaceLinesKept, noted_[target]};
  }

  std::vector<std::size_t> starts_;  // kPlaceLinesKept for each target
  std::vector<std::size_t> noted_;   // how many of them are noted
};

}  // namespace rumitaku
