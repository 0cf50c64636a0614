/*
 * Supplies the byte-level steps the marker and rewrite passes need on code page 932 text. Search
 * builds an automaton over character codes and a filter over raw bytes from the same names, so
 * that a walk skips by bytes and matches by characters.
 */
#include "renumber/bytes/cp932_units.h"

#include <algorithm>

#include "renumber/codec/cp932.h"
#include "renumber/text/marker.h"

namespace rumitaku::bytes {
namespace {

NameAutomaton automatonOf(const std::vector<std::string_view>& names) {
  std::vector<std::u16string> codes;
  codes.reserve(names.size());
  for (std::string_view name : names) codes.push_back(codesOf(name));
  return NameAutomaton(std::vector<std::u16string_view>(codes.begin(), codes.end()));
}

}  // namespace

std::string_view Cp932Units::marker() {
  static const std::string bytes = [] {
    std::string encoded;
    encodeCp932(kMarker, encoded);
    return encoded;
  }();
  return bytes;
}

std::size_t Cp932Units::startAtOrBefore(std::string_view text, std::size_t at) {
  const Cp932Bytes& classes = cp932Bytes();
  std::size_t runStart = at;
  while (runStart > 0 && classes.isLead(static_cast<unsigned char>(text[runStart - 1]))) {
    --runStart;
  }
  // In 0x41 0x81 0x81, position 2 has a run of one lead before it, so the answer is 1; position 3
  // has two, which pair up, so it stands.
  return (at - runStart) % 2 == 0 ? at : at - 1;
}

void Cp932Units::replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::size_t found = findAtCharStart(text, from, 0);
  if (found == std::string::npos) return;
  std::string result;
  result.reserve(text.size());
  std::size_t done = 0;
  for (; found != std::string::npos; found = findAtCharStart(text, from, done)) {
    result.append(text, done, found - done);
    result.append(to);
    // Searching on in the source after the match never rescans inserted text.
    done = found + from.size();
  }
  result.append(text, done);
  text = std::move(result);
}

Cp932Units::Search::Search(const std::vector<std::string_view>& names)
    : automaton_(automatonOf(names)),
      beginnings_(names),
      anyLf_(std::any_of(names.begin(), names.end(), [](std::string_view name) {
        // A plain byte search is enough, since no second byte of a pair is as low as LF.
        return name.find('\n') != std::string_view::npos;
      })) {}

std::vector<std::size_t> Cp932Units::Search::cuts(std::string_view text) const {
  if (anyLf_) return {0, text.size()};
  return cutAfterLf(text, partsFor(text.size()));
}

}  // namespace rumitaku::bytes
