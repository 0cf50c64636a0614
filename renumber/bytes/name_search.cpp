/*
 * Finds where a name may begin in code page 932 bytes in two steps: a coarse nibble filter over
 * blocks of 64 positions, then an exact bit table of byte pairs. The NameBeginnings constructor
 * fills both from the same names, plus a short list of key bytes for searching without the filter.
 * scanPairs reads the filter with a plain or an AVX2 loop, and both give the same blocks and
 * masks. Since the filter may pass wrong pairs, its hits still need NameBeginnings::at.
 */
#include "renumber/bytes/name_search.h"

#include <algorithm>

#include "renumber/bytes/kernel_set.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RUMITAKU_PAIRS_X86 1
#include <immintrin.h>
#endif

namespace rumitaku::bytes {
namespace {

// The pairs that begin with one byte share a bucket; first bytes beyond the
// eighth share the buckets again, which lets more pairs pass, never fewer.
class FilterBuilder {
 public:
  explicit FilterBuilder(PairFilter& filter) : filter_(filter) {}

  void add(unsigned char first, unsigned char second) {
    const std::uint8_t bucket = bucketOf(first);
    filter_.firstLow[first & 15] |= bucket;
    filter_.firstHigh[first >> 4] |= bucket;
    filter_.secondLow[second & 15] |= bucket;
    filter_.secondHigh[second >> 4] |= bucket;
  }

  // The pair of first with any byte.
  void addAll(unsigned char first) {
    const std::uint8_t bucket = bucketOf(first);
    filter_.firstLow[first & 15] |= bucket;
    filter_.firstHigh[first >> 4] |= bucket;
    for (std::size_t nibble = 0; nibble < 16; ++nibble) {
      filter_.secondLow[nibble] |= bucket;
      filter_.secondHigh[nibble] |= bucket;
    }
  }

 private:
  std::uint8_t bucketOf(unsigned char first) {
    auto known = std::find(firsts_.begin(), firsts_.end(), first);
    if (known == firsts_.end()) {
      firsts_.push_back(first);
      known = firsts_.end() - 1;
    }
    // Buckets go by order of first sight: the ninth distinct first byte has index 8, and 8 % 8
    // gives it bucket bit 1 again.
    return static_cast<std::uint8_t>(1u << ((known - firsts_.begin()) % 8));
  }

  PairFilter& filter_;
  std::vector<unsigned char> firsts_;
};

// Nibbles of different pairs can mix within a bucket: after adding 41 42 and 41 53 (hex), 41 43
// passes too, its low nibble from 53 and its high one from 42.
inline bool passes(const PairFilter& filter, const unsigned char* pair) {
  return (filter.firstLow[pair[0] & 15] & filter.firstHigh[pair[0] >> 4] &
          filter.secondLow[pair[1] & 15] & filter.secondHigh[pair[1] >> 4]) != 0;
}

PairCandidates scanScalar(const unsigned char* data, std::size_t size, std::size_t from,
                          const PairFilter& filter) {
  std::size_t base = from;
  // The 65th byte is the second of the last pair: a size of 65 gives one block from 0, a size of
  // 64 none.
  for (; base + 65 <= size; base += 64) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < 64; ++i) {
      mask |= std::uint64_t{passes(filter, data + base + i)} << i;
    }
    if (mask != 0) return {base, mask};
  }
  return {base, 0};
}

#ifdef RUMITAKU_PAIRS_X86

// The byte shuffle looks up within each 128-bit lane, so both lanes need the whole table.
__attribute__((target("avx2"))) inline __m256i tableOf(const std::array<std::uint8_t, 16>& table) {
  return _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

__attribute__((target("avx2"))) PairCandidates scanAvx2(const unsigned char* data, std::size_t size,
                                                        std::size_t from,
                                                        const PairFilter& filter) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i firstLow = tableOf(filter.firstLow);
  const __m256i firstHigh = tableOf(filter.firstHigh);
  const __m256i secondLow = tableOf(filter.secondLow);
  const __m256i secondHigh = tableOf(filter.secondHigh);
  // The buckets of the 32 pairs from at, one byte each.
  auto buckets = [&](const unsigned char* at) __attribute__((target("avx2"))) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    // The shift works on 16-bit units and pulls in bits of the neighbouring byte, which the nibble
    // mask clears. The low nibbles need the mask too: the shuffle gives 0 for an index with its
    // top bit set.
    const __m256i a = _mm256_and_si256(
        _mm256_shuffle_epi8(firstLow, _mm256_and_si256(first, nibble)),
        _mm256_shuffle_epi8(firstHigh, _mm256_and_si256(_mm256_srli_epi16(first, 4), nibble)));
    const __m256i b = _mm256_and_si256(
        _mm256_shuffle_epi8(secondLow, _mm256_and_si256(second, nibble)),
        _mm256_shuffle_epi8(secondHigh, _mm256_and_si256(_mm256_srli_epi16(second, 4), nibble)));
    const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(a, b), _mm256_setzero_si256());
    // Inverting the widened value also sets the upper 32 bits; left there, they would mark
    // positions 32 to 63 as hits.
    return ~static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(none))) &
           0xFFFFFFFFull;
  };
  std::size_t base = from;
  for (; base + 65 <= size; base += 64) {
    const std::uint64_t mask = buckets(data + base) | buckets(data + base + 32) << 32;
    if (mask != 0) return {base, mask};
  }
  return {base, 0};
}

#endif

}  // namespace

const std::vector<PairKernel>& availablePairKernels() {
  static const std::vector<PairKernel> kernels = [] {
    std::vector<PairKernel> found{PairKernel::Scalar};
#ifdef RUMITAKU_PAIRS_X86
    // Asked at run time, because scanAvx2 is compiled in even when the build does not target AVX2.
    if (__builtin_cpu_supports("avx2")) found.push_back(PairKernel::Avx2);
#endif
    return found;
  }();
  return kernels;
}

// Avx2 may be passed only where availablePairKernels lists it; nothing is checked here.
PairCandidates scanPairs(const unsigned char* data, std::size_t size, std::size_t from,
                         const PairFilter& filter, PairKernel kernel) {
#ifdef RUMITAKU_PAIRS_X86
  if (kernel == PairKernel::Avx2) return scanAvx2(data, size, from, filter);
#endif
  return scanScalar(data, size, from, filter);
}

// Being the default argument of the finder's constructor, this is read once per finder: forcing
// another set later leaves existing finders as they are.
std::optional<PairKernel> BeginningFinder::activeKernel() { return activeKernelSet().pairs; }

NameBeginnings::NameBeginnings(const std::vector<std::string_view>& names) {
  const Cp932Bytes& classes = cp932Bytes();
  FilterBuilder filter(filter_);
  bool tooMany = false;
  auto addKey = [&](unsigned char byte, std::size_t offset) {
    for (const Key& key : keys_) {
      if (key.byte == byte && key.offset == offset) return;
    }
    if (keys_.size() == kMostKeys) tooMany = true;
    if (!tooMany) keys_.push_back({byte, offset});
  };
  auto set = [&](unsigned char first, unsigned char second) {
    // The pair 82 A0 (hex) is index 33440: bit 32 of word 522.
    const unsigned pair = unsigned{first} << 8 | second;
    bits_[pair >> 6] |= std::uint64_t{1} << (pair & 63);
    filter.add(first, second);
  };
  for (std::string_view name : names) {
    if (name.empty()) continue;
    const auto first = static_cast<unsigned char>(name[0]);
    // A name that starts with a lead byte must hold its trail byte as well, as name[1] is read
    // unchecked.
    if (classes.isLead(first)) {
      set(first, static_cast<unsigned char>(name[1]));
      addKey(static_cast<unsigned char>(name[1]), 1);
      continue;
    }
    single_[first] = true;
    addKey(first, 0);
    if (name.size() > 1) {
      set(first, static_cast<unsigned char>(name[1]));
    } else {
      // A one-character name may be followed by anything, so all 256 pairs count as beginnings.
      for (unsigned next = 0; next < 256; ++next) {
        const unsigned pair = unsigned{first} << 8 | next;
        bits_[pair >> 6] |= std::uint64_t{1} << (pair & 63);
      }
      filter.addAll(first);
    }
  }
  // All keys or none: with a partial list, the memchr search would pass over names whose key is
  // missing. Empty makes the finder go byte by byte.
  if (tooMany) keys_.clear();
}

}  // namespace rumitaku::bytes
