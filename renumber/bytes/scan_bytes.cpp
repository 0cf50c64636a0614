#include "renumber/bytes/scan_bytes.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>

#include "renumber/bytes/char_walk.h"
#include "renumber/bytes/text_parts.h"
#include "renumber/problem.h"

namespace rumitaku::bytes {
namespace {

constexpr auto npos = std::string_view::npos;

std::size_t findByte(std::string_view text, char byte, std::size_t from) {
  if (from >= text.size()) return npos;
  const void* found = std::memchr(text.data() + from, byte, text.size() - from);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : npos;
}

// The braces of the text in order: each one is looked at as the last brace of
// the block end's first line or as the brace that ends the header.
class Braces {
 public:
  Braces(std::string_view text, std::size_t from)
      : text_(text), open_(findByte(text, '{', from)), close_(findByte(text, '}', from)) {}

  // The first brace at or after from, or npos.
  std::size_t next(std::size_t from) {
    if (open_ < from) open_ = findByte(text_, '{', from);
    if (close_ < from) close_ = findByte(text_, '}', from);
    return std::min(open_, close_);
  }

 private:
  std::string_view text_;
  std::size_t open_;
  std::size_t close_;
};

// Whether text holds seam at at; its last and middle bytes are looked at
// first, as most braces stand in no seam.
bool seamAt(std::string_view text, std::size_t at, std::string_view seam) {
  if (at + seam.size() > text.size()) return false;
  const char* const bytes = text.data() + at;
  const std::size_t middle = seam.size() / 2;
  return bytes[seam.size() - 1] == seam.back() && bytes[middle] == seam[middle] &&
         std::memcmp(bytes, seam.data(), seam.size()) == 0;
}

// Where a seam starts, and how long it is.
struct Seam {
  std::size_t start;
  std::size_t size;
};

// The seams whose braces lie in [from, to), a character start after an LF
// (or 0): where replacing the headers by the block end and cutting at every
// block end would cut. Neither overlaps itself or the other, and neither
// holds an LF before its brace, so the seams of parts side by side are the
// seams of the whole. The block end starts with a tab, which is never a
// trail byte, so only the header, which starts with a letter, needs the
// test of its first character.
void addSeams(std::string_view text, std::size_t from, std::size_t to, std::string_view lineEnd,
              std::vector<Seam>& seams) {
  const std::string header = std::string(kSectionHeader) + std::string(lineEnd);
  const std::string blockEnd = blockEndOf(lineEnd);
  constexpr std::size_t kBraceInBlockEnd = kBlockEndFirstLine.size() - 1;
  constexpr std::size_t kBraceInHeader = kSectionHeader.size() - 1;
  static_assert(kBlockEndFirstLine[kBraceInBlockEnd] == '}' &&
                kSectionHeader[kBraceInHeader] == '{');
  Braces braces(text, from);
  CharStarts headerStarts(text, from);
  for (std::size_t brace = braces.next(from); brace < to; brace = braces.next(brace + 1)) {
    Seam seam{0, 0};
    if (text[brace] == '}' && brace >= kBraceInBlockEnd &&
        seamAt(text, brace - kBraceInBlockEnd, blockEnd)) {
      seam = {brace - kBraceInBlockEnd, blockEnd.size()};
    } else if (text[brace] == '{' && brace >= kBraceInHeader &&
               seamAt(text, brace - kBraceInHeader, header) &&
               headerStarts.at(brace - kBraceInHeader)) {
      seam = {brace - kBraceInHeader, header.size()};
    } else {
      continue;
    }
    seams.push_back(seam);
    brace = seam.start + seam.size - 1;
  }
}

// The pieces between the seams, the seams found in that many parts.
std::vector<std::string_view> cutAtSeams(std::string_view text, std::string_view lineEnd,
                                         std::size_t parts) {
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  const std::vector<std::size_t> cuts = cutAfterLf(text, parts);
  std::vector<std::vector<Seam>> seams(cuts.size() - 1);
  forEachPart(seams.size(), [&](std::size_t part) {
    std::vector<Seam> own;  // apart from the neighbours' vectors, which share cache lines
    addSeams(text, cuts[part], cuts[part + 1], lineEnd, own);
    seams[part] = std::move(own);
  });
  std::size_t count = 1;
  for (const std::vector<Seam>& found : seams) count += found.size();
  pieces.reserve(count);
  std::size_t start = 0;
  for (const std::vector<Seam>& found : seams) {
    for (const Seam& seam : found) {
      pieces.push_back(text.substr(start, seam.start - start));
      start = seam.start + seam.size;
    }
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Whether the subroutine mark stands in a piece at a character start. Its
// first byte is frequent in scenarios, its Y rare: it is sought by that.
bool holdsSubroutineMark(std::string_view piece) {
  constexpr std::size_t kAnchor = kSubroutineMark.find('Y');
  static_assert(kAnchor != std::string_view::npos);
  CharStarts starts(piece, 0);
  for (std::size_t at = findByte(piece, 'Y', kAnchor); at != npos;
       at = findByte(piece, 'Y', at + 1)) {
    const std::size_t start = at - kAnchor;
    if (piece.substr(start, kSubroutineMark.size()) == kSubroutineMark && starts.at(start)) {
      return true;
    }
  }
  return false;
}

bool isConditionalEvent(std::string_view piece) {
  return containsAtCharStart(piece, kEventTest1) && containsAtCharStart(piece, kEventTest2);
}

// The start of the character that ends right before position, a character
// start after the piece's first one; a line end counts as one character, as
// the line mark it stands for.
std::size_t previousCharStart(std::string_view piece, std::size_t position,
                              std::string_view lineEnd) {
  if (position >= lineEnd.size() && piece.substr(position - lineEnd.size()).starts_with(lineEnd)) {
    return position - lineEnd.size();
  }
  if (position >= 2) {
    CharStarts starts(piece, 0);
    if (starts.at(position - 2) &&
        cp932Bytes().isLead(static_cast<unsigned char>(piece[position - 2]))) {
      return position - 2;
    }
  }
  return position - 1;
}

// Everything before the character in front of the first brace, without tabs
// and trimmed of blanks at both ends; neither byte is ever a trail byte.
std::string eventName(std::string_view piece, std::string_view lineEnd) {
  const std::size_t brace = findAtCharStart(piece, "{");
  if (brace == 0) throw ProblemError(NameStartsWithBrace{});
  std::string name;
  for (char c : piece.substr(0, previousCharStart(piece, brace, lineEnd))) {
    if (c != '\t') name.push_back(c);
  }
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

// The lists of the pieces [from, to), in their order; the pieces lie in text.
void addEvents(std::string_view text, const std::vector<std::string_view>& pieces, std::size_t from,
               std::size_t to, bool replaceSubroutines, std::string_view lineEnd,
               ByteEventLists& lists) {
  for (std::size_t k = from; k < to; ++k) {
    const std::string_view piece = pieces[k];
    if (!isConditionalEvent(piece)) continue;
    std::string name = eventName(piece, lineEnd);
    const auto start = static_cast<std::size_t>(piece.data() - text.data());
    if (holdsSubroutineMark(piece)) {
      lists.subroutines.push_back(name);
      lists.subroutineStarts.push_back(start);
      if (!replaceSubroutines) continue;
    }
    lists.targets.push_back(std::move(name));
    lists.targetStarts.push_back(start);
  }
}

}  // namespace

std::string blockEndOf(std::string_view lineEnd) {
  return std::string(kBlockEndFirstLine) + std::string(lineEnd) + std::string(kBlockEndLastLine) +
         std::string(lineEnd);
}

ByteEventLists scanEvents(std::string_view text, bool replaceSubroutines, std::string_view lineEnd,
                          std::size_t parts) {
  if (parts == 0) parts = partsFor(text.size());
  const std::vector<std::string_view> pieces = cutAtSeams(text, lineEnd, parts);
  ByteEventLists lists;
  if (parts == 1) {
    addEvents(text, pieces, 0, pieces.size(), replaceSubroutines, lineEnd, lists);
    return lists;
  }
  // In parts of the pieces side by side; the first piece that fails, fails.
  std::vector<ByteEventLists> found(parts);
  std::vector<std::exception_ptr> failures(parts);
  forEachPart(parts, [&](std::size_t part) {
    try {
      ByteEventLists own;  // apart from the neighbours' lists, which share cache lines
      addEvents(text, pieces, pieces.size() * part / parts, pieces.size() * (part + 1) / parts,
                replaceSubroutines, lineEnd, own);
      found[part] = std::move(own);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  });
  for (std::size_t part = 0; part < parts; ++part) {
    if (failures[part]) std::rethrow_exception(failures[part]);
    auto append = [](std::vector<std::string>& to, std::vector<std::string>& from) {
      to.insert(to.end(), std::make_move_iterator(from.begin()),
                std::make_move_iterator(from.end()));
    };
    append(lists.targets, found[part].targets);
    append(lists.subroutines, found[part].subroutines);
    lists.targetStarts.insert(lists.targetStarts.end(), found[part].targetStarts.begin(),
                              found[part].targetStarts.end());
    lists.subroutineStarts.insert(lists.subroutineStarts.end(),
                                  found[part].subroutineStarts.begin(),
                                  found[part].subroutineStarts.end());
  }
  return lists;
}

// Every line end holds its last byte once, and no character holds it as a
// second byte (0x01 and LF never are).
std::size_t lineAt(std::string_view text, std::size_t at, std::string_view lineEnd) {
  const std::string_view before = text.substr(0, at);
  return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), lineEnd.back()));
}

std::string joinedName(std::string_view name, std::string_view lineEnd) {
  std::string joined;
  joined.reserve(name.size());
  // CR and LF are never second bytes: a line end is found on the raw bytes.
  for (std::size_t at = 0; at < name.size();) {
    if (name.substr(at).starts_with(lineEnd)) {
      joined += kJoinedLineEnd;
      at += lineEnd.size();
    } else {
      joined += name[at++];
    }
  }
  return joined;
}

}  // namespace rumitaku::bytes
