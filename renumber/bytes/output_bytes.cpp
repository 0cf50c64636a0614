#include "renumber/bytes/output_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rumitaku::bytes {
namespace {

// How far the output runs ahead of the joined text at most, its length, and
// whether any identifier is longer than its name.
struct Growth {
  std::size_t ahead = 0;
  std::size_t outputSize = 0;
  bool anyLonger = false;
};

Growth growthOf(std::string_view text, std::size_t marks, std::string_view lineEnd,
                const std::vector<Replacement>& replacements) {
  // Each line mark becomes the line end, perMark bytes more.
  const auto perMark = static_cast<std::ptrdiff_t>(lineEnd.size()) - 1;
  const auto last = static_cast<std::ptrdiff_t>(lineEnd.size());
  // Shrinking replacements only: the output is at most perMark bytes ahead
  // per line mark read and a line end more at the very end.
  const bool anyLonger = std::any_of(replacements.begin(), replacements.end(),
                                     [](const Replacement& r) { return r.with.size() > r.length; });
  // Lines that kept their own ends hold no mark: no need to look for one.
  auto marksBetween = [marks](const char* from, const char* to) -> std::ptrdiff_t {
    return marks == 0 ? 0 : static_cast<std::ptrdiff_t>(countByte(from, to, kLineMarkByte));
  };
  std::ptrdiff_t ahead = static_cast<std::ptrdiff_t>(marks) * perMark + last;
  std::ptrdiff_t total = ahead;
  for (const Replacement& r : replacements) {
    // A name may run over several lines: its line marks are replaced too.
    const char* const name = text.data() + r.start;
    total -= marksBetween(name, name + r.length) * perMark;
    total += static_cast<std::ptrdiff_t>(r.with.size()) - static_cast<std::ptrdiff_t>(r.length);
  }
  if (anyLonger) {
    std::ptrdiff_t now = 0;
    ahead = 0;
    std::size_t done = 0;
    for (const Replacement& r : replacements) {
      now += marksBetween(text.data() + done, text.data() + r.start) * perMark;
      ahead = std::max(ahead, now);
      now += static_cast<std::ptrdiff_t>(r.with.size()) - static_cast<std::ptrdiff_t>(r.length);
      ahead = std::max(ahead, now);
      done = r.start + r.length;
    }
    ahead = std::max(ahead, total);
  }
  return {static_cast<std::size_t>(std::max<std::ptrdiff_t>(ahead, 0)),
          text.size() + static_cast<std::size_t>(total), anyLonger};
}

// Copies from the joined text to out, front to back; out never overtakes
// what is still to be read when the two share memory.
char* assemble(const char* text, std::size_t size, const std::vector<Replacement>& replacements,
               const JoinedLines& joined, std::string_view lineEnd, char* out) {
  // Lines kept as they were read hold no line mark: their bytes go as they are.
  auto copyLines = [&out, lineEnd, &joined](const char* from, const char* to) {
    if (joined.marks == 0) {
      const auto length = static_cast<std::size_t>(to - from);
      if (out != from) std::memmove(out, from, length);
      out += length;
    } else {
      out = expandLineMarks(from, to, lineEnd, out);
    }
  };
  std::size_t done = 0;
  for (const Replacement& r : replacements) {
    copyLines(text + done, text + r.start);
    std::memcpy(out, r.with.data(), r.with.size());
    out += r.with.size();
    done = r.start + r.length;
  }
  copyLines(text + done, text + size);
  std::memcpy(out, lineEnd.data(), lineEnd.size());
  return out + lineEnd.size();
}

std::size_t copiedBytes(const std::vector<Replacement>& replacements) {
  std::size_t copied = 0;
  for (const Replacement& r : replacements) copied += r.with.size();
  return copied;
}

// Reserved whole: a row grown by doubling would hold up to twice its pieces.
std::size_t pieceCount(const JoinedLines& joined, const std::vector<Replacement>& replacements) {
  return 2 * (replacements.size() + joined.marks) + 2;
}

// The pieces of the text between the replacements, each line mark given as
// the line end: the text is written from where it lies, without a copy.
void addPieces(NewFileBytes& out, std::string_view text, const JoinedLines& joined,
               const std::vector<Replacement>& replacements, std::string_view lineEnd,
               bool copyReplacements = true) {
  auto addLines = [&out, &text, &joined, lineEnd](std::size_t from, std::size_t to) {
    while (joined.marks != 0) {
      const void* mark = std::memchr(text.data() + from, kLineMarkByte, to - from);
      if (mark == nullptr) break;
      const auto at = static_cast<std::size_t>(static_cast<const char*>(mark) - text.data());
      out.add(text.substr(from, at - from));
      out.add(lineEnd);
      from = at + 1;
    }
    out.add(text.substr(from, to - from));
  };
  std::size_t done = 0;
  for (const Replacement& r : replacements) {
    addLines(done, r.start);
    if (copyReplacements) {
      out.addCopy(r.with);
    } else {
      out.add(r.with);
    }
    done = r.start + r.length;
  }
  addLines(done, joined.size);
  out.add(lineEnd);
}

}  // namespace

NewFileBytes assembleOutput(std::string buffer, const JoinedLines& joined,
                            const std::vector<Replacement>& replacements) {
  if (joined.size == 0) return {};
  const std::string_view lineEnd = lineEndOf(joined.ends);
  const Growth growth =
      growthOf(std::string_view(buffer.data(), joined.size), joined.marks, lineEnd, replacements);
  const std::size_t room = buffer.capacity() - joined.size;
  const bool neverAhead = joined.marks == 0 && !growth.anyLonger;
  if (neverAhead && growth.outputSize <= buffer.capacity()) {
    // The output never runs ahead of the text: written over it where it lies.
    buffer.resize(buffer.capacity());
    char* const data = buffer.data();
    const char* end = assemble(data, joined.size, replacements, joined, lineEnd, data);
    buffer.resize(static_cast<std::size_t>(end - data));
    return NewFileBytes(std::move(buffer));
  }
  if (growth.ahead <= room) {
    // The joined text moves to the end of the buffer, and the output grows
    // from the front towards what is still unread.
    buffer.resize(buffer.capacity());
    char* const data = buffer.data();
    std::memmove(data + room, data, joined.size);
    const char* end = assemble(data + room, joined.size, replacements, joined, lineEnd, data);
    buffer.resize(static_cast<std::size_t>(end - data));
    return NewFileBytes(std::move(buffer));
  }
  NewFileBytes out(std::move(buffer), copiedBytes(replacements), pieceCount(joined, replacements));
  addPieces(out, out.buffer().substr(0, joined.size), joined, replacements, lineEnd);
  return out;
}

NewFileBytes assembleAround(std::shared_ptr<const void> keeper, std::string_view text,
                            const JoinedLines& joined,
                            const std::vector<Replacement>& replacements) {
  if (joined.size == 0) return {};
  NewFileBytes out(std::move(keeper), copiedBytes(replacements), pieceCount(joined, replacements));
  addPieces(out, text.substr(0, joined.size), joined, replacements, lineEndOf(joined.ends));
  return out;
}

NewFileBytes assembleAroundHeld(std::shared_ptr<const void> keeper, std::string_view text,
                                const JoinedLines& joined,
                                const std::vector<Replacement>& replacements) {
  if (joined.size == 0) return {};
  NewFileBytes out(std::move(keeper), 0, pieceCount(joined, replacements));
  addPieces(out, text.substr(0, joined.size), joined, replacements, lineEndOf(joined.ends), false);
  return out;
}

}  // namespace rumitaku::bytes
