// The units of the marker and rewrite passes (renumber/text/text_units.h) for
// the joined code page 932 bytes: characters of one or two bytes, names
// found only where a character starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/char_walk.h"
#include "renumber/bytes/name_search.h"
#include "renumber/bytes/text_parts.h"
#include "renumber/text/name_automaton.h"

namespace rumitaku::bytes {

struct Cp932Units {
  using String = std::string;
  using View = std::string_view;

  // The marker's bytes.
  static View marker();
  static std::size_t charEnd(View text, std::size_t at) {
    return at + charLength(text, at, cp932Bytes());
  }
  // A byte that cannot lead a pair ends a character: only the run of
  // possible leads right before at decides.
  static std::size_t startAtOrBefore(View text, std::size_t at);
  static std::size_t startAtOrAfter(View text, std::size_t at) {
    return at == text.size() || startAtOrBefore(text, at) == at ? at : at + 1;
  }
  static std::size_t find(View text, View part, std::size_t from) {
    return findAtCharStart(text, part, from);
  }
  // Every occurrence at a character start, left to right, without overlaps.
  static void replaceAll(String& text, View from, View to);

  // The automaton knows the names by their codes, the walk skips by their bytes.
  class Search {
   public:
    explicit Search(const std::vector<View>& names);
    const NameAutomaton& automaton() const { return automaton_; }
    template <class Visit>
    void forEachState(View text, Visit visit) const {
      forEachCodeState(automaton_, beginnings_, text, visit);
    }
    // Where the text may be cut into parts walked apart: after an LF, when no
    // name holds one (none then runs over a cut, and after an LF a character
    // starts and the walk is back at the root); the cuts, then the size.
    std::vector<std::size_t> cuts(View text) const;
    // Calls work(k) for each part k, side by side.
    template <class Work>
    static void forEachPart(std::size_t partCount, Work work) {
      rumitaku::forEachPart(partCount, work);
    }

   private:
    NameAutomaton automaton_;
    NameBeginnings beginnings_;
    bool anyLf_ = false;  // whether a name holds an LF
  };
};

}  // namespace rumitaku::bytes
