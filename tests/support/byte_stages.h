// The product's byte stages driven with UTF-16 text, so that one table of
// cases checks them and the literal reading of their rules alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/name_check_bytes.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/codec/cp932.h"
#include "renumber/messages.h"
#include "renumber/numbering.h"
#include "tests/reference/failure.h"

namespace rumitaku::test {

// The text's code page 932 bytes; the line mark stays the byte 0x01, as in the
// joined bytes the stages read. Every character of the tables has a code.
inline std::string joinedBytesOf(std::u16string_view text) {
  std::string bytes;
  encodeCp932(text, bytes);
  return bytes;
}

inline std::vector<std::string> namesAsBytes(const std::vector<std::u16string>& names) {
  std::vector<std::string> result;
  for (const auto& name : names) result.push_back(joinedBytesOf(name));
  return result;
}

inline std::vector<std::u16string> namesAsText(const std::vector<std::string>& names) {
  std::vector<std::u16string> result;
  for (const auto& name : names) {
    std::u16string text;
    decodeCp932(name, text);
    result.push_back(std::move(text));
  }
  return result;
}

// The byte scan's lists, or nullopt where it fails.
inline std::optional<EventLists> scanWithBytes(std::u16string_view text, bool replaceSubroutines) {
  try {
    const bytes::ByteEventLists lists = bytes::scanEvents(joinedBytesOf(text), replaceSubroutines);
    return EventLists{namesAsText(lists.targets), namesAsText(lists.subroutines)};
  } catch (const ProblemError&) {
    return std::nullopt;
  }
}

// The byte name checks' warning, or nullopt.
inline std::optional<std::u16string> nameConflictWithBytes(std::u16string_view text,
                                                           const EventLists& lists,
                                                           bool replaceSubroutines) {
  // Where the events stand is not known here: each is placed at the start.
  const bytes::ByteEventLists byteLists{namesAsBytes(lists.targets),
                                        namesAsBytes(lists.subroutines),
                                        std::vector<std::size_t>(lists.targets.size(), 0),
                                        std::vector<std::size_t>(lists.subroutines.size(), 0)};
  const std::optional<Problem> warning =
      bytes::checkNames(joinedBytesOf(text), byteLists, replaceSubroutines).warning;
  if (!warning) return std::nullopt;
  // The warning's own first line, without the lines of its events.
  if (const auto* duplicate = std::get_if<DuplicateName>(&*warning)) {
    return duplicateEventName(duplicate->name);
  }
  const auto& overlap = std::get<OverlappingNames>(*warning);
  return overlappingEventNames(overlap.name, overlap.container);
}

}  // namespace rumitaku::test
