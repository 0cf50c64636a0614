// The units of the marker and rewrite passes (renumber/text/text_units.h) for
// UTF-16 text, one unit a character: the passes as the UTF-16 reference runs
// them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/text/marker.h"
#include "renumber/text/name_automaton.h"
#include "renumber/text/text_units.h"
#include "tests/reference/text_search.h"

namespace rumitaku {

struct Utf16Units {
  using String = std::u16string;
  using View = std::u16string_view;

  static View marker() { return kMarker; }
  // Where the character that starts at at ends.
  static std::size_t charEnd(View /*text*/, std::size_t at) { return at + 1; }
  // The character start at or before at, and at or after it.
  static std::size_t startAtOrBefore(View /*text*/, std::size_t at) { return at; }
  static std::size_t startAtOrAfter(View /*text*/, std::size_t at) { return at; }
  // The first occurrence of part at a character start at or after from (a
  // character start itself), or npos.
  static std::size_t find(View text, View part, std::size_t from) {
    return findText(text, part, from);
  }
  static void replaceAll(String& text, View from, View to) { rumitaku::replaceAll(text, from, to); }

  // The name automaton and its walk over the text.
  class Search {
   public:
    explicit Search(const std::vector<View>& names) : automaton_(names) {}
    const NameAutomaton& automaton() const { return automaton_; }
    // visit(lastUnit, state) for every character after which the state is
    // not kRoot, or at least every one where a name ends.
    template <class Visit>
    void forEachState(View text, Visit visit) const {
      automaton_.forEachState(text, visit);
    }
    // The text is walked whole, as one part.
    std::vector<std::size_t> cuts(View text) const { return {0, text.size()}; }
    template <class Work>
    static void forEachPart(std::size_t partCount, Work work) {
      for (std::size_t part = 0; part < partCount; ++part) work(part);
    }

   private:
    NameAutomaton automaton_;
  };
};

}  // namespace rumitaku
