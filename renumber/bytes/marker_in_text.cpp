#include "renumber/bytes/marker_in_text.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "renumber/bytes/cp932_units.h"
#include "renumber/bytes/text_parts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rumitaku::bytes {
namespace {

bool markerAt(std::string_view text, std::size_t at) {
  const std::string_view marker = Cp932Units::marker();
  return text.substr(at, marker.size()) == marker && Cp932Units::startAtOrBefore(text, at) == at;
}

// Whether a marker starts in [from, to); stops early once another part has
// found one. The marker holds no LF, so none runs over a cut after one.
bool holdsMarkerIn(std::string_view text, std::size_t from, std::size_t to,
                   const std::atomic<bool>& found) {
  const std::string_view marker = Cp932Units::marker();
  std::size_t at = from;
#if defined(__SSE2__)
  // Candidates where the marker's first, second and last bytes stand in
  // place, sixteen positions at a time.
  constexpr std::size_t kBlock = 16;
  const std::size_t last = marker.size() - 1;
  const __m128i first = _mm_set1_epi8(marker[0]);
  const __m128i second = _mm_set1_epi8(marker[1]);
  const __m128i end = _mm_set1_epi8(marker[last]);
  const char* const data = text.data();
  for (std::size_t blocks = 0; at + kBlock <= to && at + kBlock + last <= text.size();
       at += kBlock) {
    if (++blocks % 4096 == 0 && found.load(std::memory_order_relaxed)) return false;
    const auto load = [data](std::size_t i) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    };
    const __m128i hits = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(load(at), first), _mm_cmpeq_epi8(load(at + 1), second)),
        _mm_cmpeq_epi8(load(at + last), end));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1) {
      if (markerAt(text, at + static_cast<std::size_t>(__builtin_ctz(mask)))) return true;
    }
  }
#endif
  for (; at < to; ++at) {
    const void* hit = std::memchr(text.data() + at, marker[0], to - at);
    if (hit == nullptr) return false;
    at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (markerAt(text, at)) return true;
  }
  return false;
}

}  // namespace

bool holdsMarker(std::string_view text) {
  const std::vector<std::size_t> cuts = cutAfterLf(text, partsFor(text.size()));
  std::atomic<bool> found = false;
  forEachPart(cuts.size() - 1, [&](std::size_t part) {
    if (holdsMarkerIn(text, cuts[part], cuts[part + 1], found)) found = true;
  });
  return found;
}

}  // namespace rumitaku::bytes
