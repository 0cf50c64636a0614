/*
 * Scans the text for its event names, takes two from the middle of the list onward, and bends the
 * text in the way asked for. Four of the ways go through renamed, which replaces a name wherever
 * it stands, in definitions and references alike. Two others insert a few characters at a single
 * place. A scenario without target events comes back as it was.
 */
#include "tests/support/detour_scenarios.h"

#include "tests/reference/assign_result.h"
#include "tests/reference/text_search.h"
#include "tests/support/byte_stages.h"

namespace rumitaku::test {
namespace {

// A name from the middle of the list that is not yet a CE_ identifier.
std::u16string middleName(const EventLists& lists, std::size_t offset = 0) {
  // With ten targets the search starts at index 5, or at 6 for an offset of 1. Names starting with
  // CE_ are passed over, and the first target stands in when none is left.
  for (std::size_t i = lists.targets.size() / 2 + offset; i < lists.targets.size(); ++i) {
    if (!lists.targets[i].starts_with(u"CE_")) return lists.targets[i];
  }
  return lists.targets.front();
}

ScenarioText renamed(ScenarioText text, const std::u16string& from, const std::u16string& to) {
  replaceAll(text, from, to);
  return text;
}

}  // namespace

std::string_view detourName(Detour detour) {
  switch (detour) {
    case Detour::None:
      return "common";
    case Detour::MarkerCharacterInName:
      return "marker_character_in_name";
    case Detour::NameTwice:
      return "name_twice";
    case Detour::NameInsideName:
      return "name_inside_name";
    case Detour::IdentifierInName:
      return "identifier_in_name";
    case Detour::MarkerInText:
      return "marker_in_text";
    case Detour::TouchingNames:
      return "touching_names";
  }
  return "";
}

ScenarioText bendScenario(ScenarioText text, Detour detour) {
  const EventLists lists = test::scanWithBytes(text, false).value();
  if (lists.targets.empty()) return text;
  const std::u16string name = middleName(lists);
  const std::u16string other = middleName(lists, 1);
  switch (detour) {
    case Detour::None:
      return text;
    case Detour::MarkerCharacterInName:
      return renamed(std::move(text), name, u"●" + name);
    case Detour::NameTwice:
      return renamed(std::move(text), other, name);
    case Detour::NameInsideName:
      return renamed(std::move(text), other, name + u"b");
    case Detour::IdentifierInName:
      return renamed(std::move(text), name, u"旧CE_0042版");
    case Detour::MarkerInText: {
      const std::size_t at = text.find(u"「", text.size() / 2);
      text.insert(at + 1, kMarker);
      return text;
    }
    case Detour::TouchingNames: {
      // The line mark at the end limits the match to a line that ends with the name. The insertion
      // goes just before that mark, so the two names touch and the line still ends where it did.
      const std::u16string reference = u"\t: " + name + u"\u0001";
      const std::size_t at = text.find(reference);
      text.insert(at + reference.size() - 1, other);
      return text;
    }
  }
  return text;
}

}  // namespace rumitaku::test
