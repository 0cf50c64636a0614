#include "renumber/bytes/assemble_apart.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "renumber/side_by_side.h"

namespace rumitaku::bytes {
namespace {

bool noIdLonger(const std::vector<std::string>& targets, const std::vector<std::string>& ids) {
  for (std::size_t t = 0; t < targets.size(); ++t) {
    if (ids[t].size() > targets[t].size()) return false;
  }
  return true;
}

// A part of the text and the spans that lie in it.
struct Part {
  std::size_t from = 0;
  std::size_t to = 0;
  std::size_t firstSpan = 0;
  std::size_t endSpan = 0;
};

// The index of the first span from spans[first] on that starts at or after at.
std::size_t firstSpanFrom(const std::vector<Span>& spans, std::size_t first, std::size_t at) {
  const auto from = spans.begin() + static_cast<std::ptrdiff_t>(first);
  const auto found = std::lower_bound(
      from, spans.end(), at, [](const Span& span, std::size_t to) { return span.start < to; });
  return static_cast<std::size_t>(found - spans.begin());
}

// About parts parts of equal size, each cut where no span goes across.
std::vector<Part> cutBetweenSpans(std::size_t size, const std::vector<Span>& spans,
                                  const std::vector<std::string>& targets, std::size_t parts) {
  std::vector<Part> cut;
  Part part;
  for (std::size_t k = 1; k <= parts; ++k) {
    part.to = k == parts ? size : std::max(part.from, size / parts * k);
    part.endSpan = k == parts ? spans.size() : firstSpanFrom(spans, part.firstSpan, part.to);
    if (part.endSpan > part.firstSpan) {
      const Span& last = spans[part.endSpan - 1];
      part.to = std::max(part.to, last.start + targets[last.target].size());
    }
    cut.push_back(part);
    part = {.from = part.to, .to = part.to, .firstSpan = part.endSpan, .endSpan = part.endSpan};
  }
  return cut;
}

// The part's output from its own start on, front to back: never ahead of
// what is still to be read, as no identifier is longer than its name. The
// size of that output.
std::size_t assemblePart(char* data, const Part& part, const std::vector<Span>& spans,
                         const std::vector<std::string>& targets,
                         const std::vector<std::string>& ids, std::vector<std::size_t>& places) {
  char* out = data + part.from;
  std::size_t done = part.from;
  for (std::size_t s = part.firstSpan; s < part.endSpan; ++s) {
    const Span& span = spans[s];
    const std::size_t length = span.start - done;
    if (out != data + done) std::memmove(out, data + done, length);
    out += length;
    const std::string_view id = ids[span.target];
    std::memcpy(out, id.data(), id.size());
    out += id.size();
    done = span.start + targets[span.target].size();
    ++places[span.target];
  }
  const std::size_t rest = part.to - done;
  if (out != data + done) std::memmove(out, data + done, rest);
  out += rest;
  return static_cast<std::size_t>(out - (data + part.from));
}

}  // namespace

std::optional<AssembledApart> assembleApart(std::string& buffer, const JoinedLines& joined,
                                            const std::vector<Span>& spans,
                                            const std::vector<std::string>& targets,
                                            const std::vector<std::string>& ids,
                                            std::size_t parts) {
  if (joined.marks != 0 || !noIdLonger(targets, ids)) return std::nullopt;
  AssembledApart result{.bytes = {}, .places = std::vector<std::size_t>(targets.size(), 0)};
  if (joined.size == 0) return result;
  if (parts == 0) parts = partsFor(joined.size);
  const std::vector<Part> cut = cutBetweenSpans(joined.size, spans, targets, parts);
  std::vector<std::size_t> sizes(cut.size());
  std::vector<std::vector<std::size_t>> places(cut.size());
  char* const data = buffer.data();
  forEachPart(cut.size(), [&](std::size_t k) {
    places[k].assign(targets.size(), 0);
    sizes[k] = assemblePart(data, cut[k], spans, targets, ids, places[k]);
  });
  for (const std::vector<std::size_t>& counted : places) {
    for (std::size_t t = 0; t < counted.size(); ++t) result.places[t] += counted[t];
  }
  // The final line end behind the last part where the buffer has the room,
  // so that one part is one piece.
  const std::string_view lineEnd = lineEndOf(joined.ends);
  const std::size_t lastEnd = cut.back().from + sizes.back();
  const bool endBehind = lastEnd + lineEnd.size() <= buffer.capacity();
  if (endBehind) {
    buffer.resize(std::max(buffer.size(), lastEnd + lineEnd.size()));
    lineEnd.copy(buffer.data() + lastEnd, lineEnd.size());
    sizes.back() += lineEnd.size();
  }
  result.bytes = NewFileBytes(std::move(buffer), 0, cut.size() + 1);
  const std::string_view held = result.bytes.buffer();
  for (std::size_t k = 0; k < cut.size(); ++k) result.bytes.add(held.substr(cut[k].from, sizes[k]));
  if (!endBehind) result.bytes.add(lineEnd);
  return result;
}

}  // namespace rumitaku::bytes
