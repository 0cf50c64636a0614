// What the marker and rewrite passes need of the text they work on: its units,
// where characters end, and search for names at character starts. Here for
// UTF-16 text, one unit a character; renumber/bytes/cp932_units.h gives the
// same for code page 932 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/text/assign.h"
#include "renumber/text/name_automaton.h"
#include "renumber/text/text_search.h"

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

   private:
    NameAutomaton automaton_;
  };
};

// Whether the character c is one of the marker's.
template <class Units>
bool isMarkerCharacter(typename Units::View c) {
  const typename Units::View marker = Units::marker();
  for (std::size_t at = 0, end = 0; at < marker.size(); at = end) {
    end = Units::charEnd(marker, at);
    if (marker.substr(at, end - at) == c) return true;
  }
  return false;
}

// Calls visit(start, end) for each character of a name.
template <class Units, class Visit>
void forEachCharacter(typename Units::View name, Visit visit) {
  for (std::size_t at = 0, end = 0; at < name.size(); at = end) {
    end = Units::charEnd(name, at);
    visit(at, end);
  }
}

template <class Units>
bool holdsMarkerCharacter(typename Units::View name) {
  // Most names hold no unit of the marker at all.
  if (name.find_first_of(Units::marker()) == Units::View::npos) return false;
  bool holds = false;
  forEachCharacter<Units>(name, [&](std::size_t at, std::size_t end) {
    holds = holds || isMarkerCharacter<Units>(name.substr(at, end - at));
  });
  return holds;
}

}  // namespace rumitaku
