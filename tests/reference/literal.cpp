/*
 * Finds the conditional events, checks their names for clashes and works out the figures of the
 * limit warning, each by plain repeated searching. literalScanWithLines cuts the text and fills
 * the name lists with a line number beside each name; literalNameConflict reads those lists, and
 * warningOf or warningWithLinesOf words what it found. Calls on the same lists must pass the same
 * replaceSubroutines, because it decides whether subroutines are among the targets too.
 */
#include "tests/reference/literal.h"

#include <vector>

#include "renumber/codec/cp932.h"
#include "renumber/messages.h"

namespace rumitaku::reference {
namespace {

constexpr auto npos = std::u16string::npos;
constexpr std::u16string_view kHeader = u"ConditionalEvent {\u0001";
constexpr std::u16string_view kSeam = u"\t\t}\u0001\t}\u0001";

struct Piece {
  std::u16string text;
  std::size_t line;  // of the scenario, where the piece starts
};

// A piece's line: the line marks before it in the copy, less one for each
// header before it, which the seam put in with one line mark more.
std::vector<Piece> cutAtEverySeam(std::u16string_view text) {
  std::u16string copy(text);
  std::vector<std::size_t> headers;
  // The search resumes behind the seam just put in, and later replacements lie further on, so each
  // stored offset stays right in the finished copy.
  for (auto at = copy.find(kHeader); at != npos; at = copy.find(kHeader, at + kSeam.size())) {
    copy.replace(at, kHeader.size(), kSeam);
    headers.push_back(at);
  }
  std::vector<Piece> pieces;
  if (copy.empty()) return pieces;
  auto lineOf = [&](std::size_t start) {
    std::size_t marks = 0;
    for (std::size_t i = 0; i < start; ++i) {
      if (copy[i] == u'\u0001') ++marks;
    }
    for (std::size_t header : headers) {
      if (header < start) --marks;
    }
    return marks + 1;
  };
  std::size_t start = 0;
  for (auto at = copy.find(kSeam); at != npos; at = copy.find(kSeam, start)) {
    pieces.push_back({copy.substr(start, at - start), lineOf(start)});
    start = at + kSeam.size();
  }
  pieces.push_back({copy.substr(start), lineOf(start)});
  return pieces;
}

// Digits are added until none are left and there are at least four: 42 gives CE_0042, 0 gives
// CE_0000, and 10000 keeps its five digits.
std::u16string literalId(int number) {
  std::u16string digits;
  for (int n = number; digits.size() < 4 || n > 0; n /= 10) {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
  }
  return u"CE_" + digits;
}

bool keptNameIs(const EventLists& lists, bool replaceSubroutines, int number) {
  if (replaceSubroutines) return false;
  const std::u16string id = literalId(number);
  for (const std::u16string& name : lists.subroutines) {
    if (name == id) return true;
  }
  return false;
}

// Whether numbering from start gives every target a number up to 9999.
bool fitsFrom(const EventLists& lists, bool replaceSubroutines, int start) {
  int number = start;
  for (std::size_t t = 0; t < lists.targets.size(); ++t) {
    while (keptNameIs(lists, replaceSubroutines, number)) ++number;
    // Tested after the skipping, which can itself pass the limit: from 9998 with CE_9999 kept, the
    // second target would get 10000, so that start does not fit.
    if (number > 9999) return false;
    ++number;
  }
  return true;
}

}  // namespace

std::optional<EventLists> literalScan(std::u16string_view text, bool replaceSubroutines) {
  auto events = literalScanWithLines(text, replaceSubroutines);
  if (!events) return std::nullopt;
  return std::move(events->lists);
}

std::optional<ScannedEvents> literalScanWithLines(std::u16string_view text,
                                                  bool replaceSubroutines) {
  ScannedEvents events;
  EventLists& lists = events.lists;
  for (const auto& [piece, line] : cutAtEverySeam(text)) {
    if (piece.find(u"Condition {") == npos || piece.find(u"Logic") == npos) continue;
    const std::size_t brace = piece.find(u'{');
    // A brace is certain to be found, since the piece holds "Condition {". At offset 0 the brace -
    // 1 below would wrap around and take the whole piece as the name.
    if (brace == 0) return std::nullopt;
    std::u16string name;
    // The character before the brace is dropped whatever it is. Tabs go before the blanks are
    // trimmed, so blanks between tabs at the ends go too.
    for (char16_t c : piece.substr(0, brace - 1)) {
      if (c != u'\t') name += c;
    }
    while (!name.empty() && name.back() == u' ') name.pop_back();
    while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    const bool subroutine = piece.find(u"SubRoutine\t: YES") != npos;
    if (subroutine) {
      lists.subroutines.push_back(name);
      events.subroutineLines.push_back(line);
    }
    // A subroutine that is renumbered stands in both lists. Each name is pushed together with its
    // line, as the two are later matched by index.
    if (!subroutine || replaceSubroutines) {
      lists.targets.push_back(name);
      events.targetLines.push_back(line);
    }
  }
  return events;
}

std::optional<NameConflict> literalNameConflict(std::u16string_view text, const EventLists& lists,
                                                bool replaceSubroutines) {
  std::vector<std::u16string> inPlay = lists.targets;
  // Renumbered subroutines are targets already; added again, each would count as its own
  // duplicate.
  if (!replaceSubroutines) {
    inPlay.insert(inPlay.end(), lists.subroutines.begin(), lists.subroutines.end());
  }
  // The earliest second place wins: A, B, B, A reports B, not A.
  for (std::size_t i = 0; i < inPlay.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (!inPlay[i].empty() && inPlay[i] == inPlay[j]) return NameConflict{inPlay[i], {}};
    }
  }
  std::vector<std::u16string> all = lists.targets;
  all.insert(all.end(), lists.subroutines.begin(), lists.subroutines.end());
  for (const std::u16string& target : lists.targets) {
    // An empty string is found in every name, so an empty target would clash with any other.
    if (target.empty()) continue;
    for (const std::u16string& other : all) {
      if (other != target && other.find(target) != npos && text.find(other) != npos) {
        return NameConflict{target, other};
      }
    }
  }
  return std::nullopt;
}

std::u16string warningOf(const NameConflict& conflict) {
  // A containing name holds a non-empty target and so is not empty itself, which leaves an empty
  // second free to mean a duplicate.
  return conflict.second.empty()
             ? duplicateEventName(toDisplayText(conflict.first))
             : overlappingEventNames(toDisplayText(conflict.first), toDisplayText(conflict.second));
}

Problem warningWithLinesOf(const NameConflict& conflict, const ScannedEvents& events,
                           bool replaceSubroutines) {
  const EventLists& lists = events.lists;
  std::vector<std::u16string> names = lists.targets;
  std::vector<std::size_t> lines = events.targetLines;
  // For a duplicate, renumbered subroutines must stay out, or their lines would be listed twice.
  // For an overlap repeats do no harm, as lineOf takes the first match.
  if (!replaceSubroutines || !conflict.second.empty()) {
    names.insert(names.end(), lists.subroutines.begin(), lists.subroutines.end());
    lines.insert(lines.end(), events.subroutineLines.begin(), events.subroutineLines.end());
  }
  auto lineOf = [&](const std::u16string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return lines[i];
    }
    return std::size_t{0};
  };
  if (conflict.second.empty()) {
    DuplicateName duplicate{.name = toDisplayText(conflict.first), .lines = {}};
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == conflict.first) duplicate.lines.push_back(lines[i]);
    }
    return duplicate;
  }
  return OverlappingNames{.name = toDisplayText(conflict.first),
                          .container = toDisplayText(conflict.second),
                          .nameLine = lineOf(conflict.first),
                          .containerLine = lineOf(conflict.second)};
}

Problem literalLimitWarning(const EventLists& lists, bool replaceSubroutines) {
  LimitFacts facts;
  facts.targets = lists.targets.size();
  // Going down, the first start that fits is the highest: three targets and no kept identifiers
  // give 9997. Without targets, or if nothing fits, highestStart keeps its initial value.
  for (int start = 9999; start >= 0 && !lists.targets.empty(); --start) {
    if (fitsFrom(lists, replaceSubroutines, start)) {
      facts.highestStart = start;
      break;
    }
  }
  for (int number = 0; number <= 9999; ++number) {
    if (keptNameIs(lists, replaceSubroutines, number)) ++facts.takenBySubroutines;
  }
  return LimitExceeded{facts};
}

}  // namespace rumitaku::reference
