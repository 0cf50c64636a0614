// What the marker and rewrite passes need of the text they work on (Units):
// its units, where characters end, and search for names at character starts;
// renumber/bytes/cp932_units.h gives them for code page 932 bytes. Here what
// follows from them for any units.
#pragma once

#include <cstddef>
#include <string_view>

namespace rumitaku {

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
