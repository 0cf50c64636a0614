#include "renumber/bytes/output_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rumitaku::bytes {
namespace {

std::size_t marksIn(const char* from, const char* to) {
  std::size_t count = 0;
  while ((from = static_cast<const char*>(
              std::memchr(from, kLineMarkByte, static_cast<std::size_t>(to - from)))) != nullptr) {
    ++count;
    ++from;
  }
  return count;
}

// How far the output runs ahead of the joined text at most, and its length.
struct Growth {
  std::size_t ahead = 0;
  std::size_t outputSize = 0;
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
  std::ptrdiff_t ahead = static_cast<std::ptrdiff_t>(marks) * perMark + last;
  std::ptrdiff_t total = ahead;
  for (const Replacement& r : replacements) {
    // A name may run over several lines: its line marks are replaced too.
    const char* const name = text.data() + r.start;
    total -= static_cast<std::ptrdiff_t>(marksIn(name, name + r.length)) * perMark;
    total += static_cast<std::ptrdiff_t>(r.with.size()) - static_cast<std::ptrdiff_t>(r.length);
  }
  if (anyLonger) {
    std::ptrdiff_t now = 0;
    ahead = 0;
    std::size_t done = 0;
    for (const Replacement& r : replacements) {
      now +=
          static_cast<std::ptrdiff_t>(marksIn(text.data() + done, text.data() + r.start)) * perMark;
      ahead = std::max(ahead, now);
      now += static_cast<std::ptrdiff_t>(r.with.size()) - static_cast<std::ptrdiff_t>(r.length);
      ahead = std::max(ahead, now);
      done = r.start + r.length;
    }
    ahead = std::max(ahead, total);
  }
  return {static_cast<std::size_t>(std::max<std::ptrdiff_t>(ahead, 0)),
          text.size() + static_cast<std::size_t>(total)};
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

}  // namespace

std::string assembleOutput(std::string buffer, const JoinedLines& joined,
                           const std::vector<Replacement>& replacements) {
  if (joined.size == 0) return {};
  const std::string_view lineEnd = lineEndOf(joined.ends);
  const Growth growth =
      growthOf(std::string_view(buffer.data(), joined.size), joined.marks, lineEnd, replacements);
  buffer.resize(buffer.capacity());
  const std::size_t room = buffer.size() - joined.size;
  const bool neverAhead =
      joined.marks == 0 &&
      std::none_of(replacements.begin(), replacements.end(),
                   [](const Replacement& r) { return r.with.size() > r.length; });
  if (neverAhead && growth.outputSize <= buffer.size()) {
    // The output never runs ahead of the text: written over it where it lies.
    char* const data = buffer.data();
    const char* end = assemble(data, joined.size, replacements, joined, lineEnd, data);
    buffer.resize(static_cast<std::size_t>(end - data));
    return buffer;
  }
  if (growth.ahead <= room) {
    // The joined text moves to the end of the buffer, and the output grows
    // from the front towards what is still unread.
    char* const data = buffer.data();
    std::memmove(data + room, data, joined.size);
    const char* end = assemble(data + room, joined.size, replacements, joined, lineEnd, data);
    buffer.resize(static_cast<std::size_t>(end - data));
    return buffer;
  }
  std::string output(growth.outputSize, '\0');
  const char* end =
      assemble(buffer.data(), joined.size, replacements, joined, lineEnd, output.data());
  output.resize(static_cast<std::size_t>(end - output.data()));
  return output;
}

}  // namespace rumitaku::bytes
