#include "renumber/bytes/byte_survey.h"

#include <array>
#include <cstring>

#include "renumber/bytes/kernel_set.h"
#include "renumber/bytes/text_parts.h"
#include "renumber/codec/cp932.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RUMITAKU_SURVEY_X86 1
#include <immintrin.h>
#endif

namespace rumitaku::bytes {
namespace {

ByteSurvey surveyScalar(std::string_view bytes) {
  const Cp932Bytes& classes = cp932Bytes();
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  bool paired = true;
  for (std::size_t i = 0; i < n;) {
    const unsigned char byte = data[i];
    if (classes.isLead(byte)) {
      if (i + 1 == n || !classes.isPair(byte, data[i + 1])) return {i, false};
      i += 2;
      continue;
    }
    if (byte == 0x01) return {i, false};
    if (byte == '\r' && (i + 1 == n || data[i + 1] != '\n')) paired = false;
    if (byte == '\n' && (i == 0 || data[i - 1] != '\r')) paired = false;
    ++i;
  }
  return {ByteSurvey::kNone, paired};
}

#ifdef RUMITAKU_SURVEY_X86

// The bytes that may lead a pair as ranges, for comparisons of whole vectors;
// code page 932 has two (0x81-0x9F, 0xE0-0xFC), and more fall to the loop.
struct LeadRanges {
  std::array<unsigned char, 2> low{};
  std::array<unsigned char, 2> high{};
  bool fits = false;
};

const LeadRanges& leadRanges() {
  static const LeadRanges ranges = [] {
    const Cp932Bytes& classes = cp932Bytes();
    LeadRanges found;
    std::size_t count = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (!classes.isLead(static_cast<unsigned char>(byte))) continue;
      if (byte > 0 && classes.isLead(static_cast<unsigned char>(byte - 1))) {
        found.high[count - 1] = static_cast<unsigned char>(byte);
        continue;
      }
      if (count == found.low.size() || byte < 0x80) return LeadRanges{};
      found.low[count] = found.high[count] = static_cast<unsigned char>(byte);
      ++count;
    }
    found.fits = count == found.low.size();
    return found;
  }();
  return ranges;
}

// One bit per byte of 64: the bytes that may lead a pair, 0x01, CR and LF.
struct ChunkMasks {
  std::uint64_t lead;
  std::uint64_t one;
  std::uint64_t cr;
  std::uint64_t lf;
};

// Signed comparisons on bytes biased by 0x80 order them as unsigned.
inline std::uint64_t sse2Range(__m128i biased, unsigned char low, unsigned char high) {
  const __m128i below = _mm_cmplt_epi8(biased, _mm_set1_epi8(static_cast<char>(low ^ 0x80)));
  const __m128i above = _mm_cmpgt_epi8(biased, _mm_set1_epi8(static_cast<char>(high ^ 0x80)));
  return ~static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_or_si128(below, above))) & 0xFFFF;
}

inline std::uint64_t sse2Equal(__m128i v, char byte) {
  return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(byte))));
}

inline ChunkMasks sse2Masks(const unsigned char* at, const LeadRanges& ranges) {
  ChunkMasks masks{0, 0, 0, 0};
  for (std::size_t part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
    const std::size_t shift = 16 * part;
    if (_mm_movemask_epi8(v) != 0) {
      const __m128i biased = _mm_xor_si128(v, _mm_set1_epi8(static_cast<char>(0x80)));
      masks.lead |= (sse2Range(biased, ranges.low[0], ranges.high[0]) |
                     sse2Range(biased, ranges.low[1], ranges.high[1]))
                    << shift;
    }
    masks.one |= sse2Equal(v, '\x01') << shift;
    masks.cr |= sse2Equal(v, '\r') << shift;
    masks.lf |= sse2Equal(v, '\n') << shift;
  }
  return masks;
}

__attribute__((target("avx2"))) inline std::uint64_t avx2Range(__m256i biased, unsigned char low,
                                                               unsigned char high) {
  const __m256i below = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(low ^ 0x80)), biased);
  const __m256i above = _mm256_cmpgt_epi8(biased, _mm256_set1_epi8(static_cast<char>(high ^ 0x80)));
  return ~static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(below, above)))) &
         0xFFFFFFFFull;
}

__attribute__((target("avx2"))) inline std::uint64_t avx2Equal(__m256i v, char byte) {
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(byte))));
}

__attribute__((target("avx2"))) inline ChunkMasks avx2Masks(const unsigned char* at,
                                                            const LeadRanges& ranges) {
  ChunkMasks masks{0, 0, 0, 0};
  for (std::size_t part = 0; part < 2; ++part) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * part));
    const std::size_t shift = 32 * part;
    if (_mm256_movemask_epi8(v) != 0) {
      const __m256i biased = _mm256_xor_si256(v, _mm256_set1_epi8(static_cast<char>(0x80)));
      masks.lead |= (avx2Range(biased, ranges.low[0], ranges.high[0]) |
                     avx2Range(biased, ranges.low[1], ranges.high[1]))
                    << shift;
    }
    masks.one |= avx2Equal(v, '\x01') << shift;
    masks.cr |= avx2Equal(v, '\r') << shift;
    masks.lf |= avx2Equal(v, '\n') << shift;
  }
  return masks;
}

constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;

// The bytes that lead a pair, among those that may: in a run of possible
// leads that starts a character, every other byte, each taking the next as
// its second byte. leadsNext: the last byte of the chunk before led a pair,
// so that the first byte here is its second; updated for the next chunk.
inline std::uint64_t pairStarts(std::uint64_t lead, std::uint64_t& leadsNext) {
  const std::uint64_t possible = lead & ~leadsNext;
  const std::uint64_t maybeSecond = possible << 1;
  // A run that starts on an even bit subtracts to ones, on an odd bit to
  // zeros; the odd bits flipped back leave every other byte of the run.
  const std::uint64_t code = ((maybeSecond | kOddBits) - possible) ^ kOddBits;
  const std::uint64_t starts = code & possible;
  leadsNext = starts >> 63;
  return starts;
}

// The whole survey, one chunk of 64 bytes at a time; masksOf reads a chunk.
template <ChunkMasks (*masksOf)(const unsigned char*, const LeadRanges&)>
__attribute__((always_inline)) inline ByteSurvey surveyChunks(std::string_view bytes) {
  const Cp932Bytes& classes = cp932Bytes();
  const LeadRanges& ranges = leadRanges();
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::uint64_t leadsNext = 0;
  std::uint64_t crBefore = 0;
  bool paired = true;
  // The last chunk is read from a copy with zeros after the end, which are
  // neither a lead, 0x01, CR nor LF, nor the second byte of any pair.
  std::array<unsigned char, 65> tail{};
  for (std::size_t base = 0; base < n; base += 64) {
    const unsigned char* chunk = data + base;
    if (n - base <= 64) {
      std::memcpy(tail.data(), chunk, n - base);
      chunk = tail.data();
    }
    const ChunkMasks masks = masksOf(chunk, ranges);
    if ((masks.lead | leadsNext) != 0) {
      std::uint64_t starts = pairStarts(masks.lead, leadsNext);
      // Every pair looked up without a branch; where one fails, the first.
      bool sound = true;
      for (std::uint64_t rest = starts; rest != 0; rest &= rest - 1) {
        const auto at = static_cast<std::size_t>(__builtin_ctzll(rest));
        sound &= classes.isPair(chunk[at], chunk[at + 1]);
      }
      if (!sound) {
        for (; classes.isPair(chunk[__builtin_ctzll(starts)], chunk[__builtin_ctzll(starts) + 1]);
             starts &= starts - 1) {
        }
        const auto bad = static_cast<std::size_t>(__builtin_ctzll(starts));
        const std::uint64_t before = masks.one & ((std::uint64_t{1} << bad) - 1);
        return {base + (before != 0 ? static_cast<std::size_t>(__builtin_ctzll(before)) : bad),
                false};
      }
    }
    if (masks.one != 0) return {base + static_cast<std::size_t>(__builtin_ctzll(masks.one)), false};
    // CR then LF, across the chunks too.
    if (masks.lf != ((masks.cr << 1) | crBefore)) paired = false;
    crBefore = masks.cr >> 63;
  }
  return {ByteSurvey::kNone, paired && crBefore == 0};
}

ByteSurvey surveySse2(std::string_view bytes) { return surveyChunks<sse2Masks>(bytes); }

__attribute__((target("avx2"))) ByteSurvey surveyAvx2(std::string_view bytes) {
  return surveyChunks<avx2Masks>(bytes);
}

#endif

}  // namespace

const std::vector<SurveyKernel>& availableSurveyKernels() {
  static const std::vector<SurveyKernel> kernels = [] {
    std::vector<SurveyKernel> found{SurveyKernel::Scalar};
#ifdef RUMITAKU_SURVEY_X86
    if (leadRanges().fits) {
      found.push_back(SurveyKernel::Sse2);
      if (__builtin_cpu_supports("avx2")) found.push_back(SurveyKernel::Avx2);
    }
#endif
    return found;
  }();
  return kernels;
}

ByteSurvey surveyBytes(std::string_view bytes, SurveyKernel kernel) {
  switch (kernel) {
#ifdef RUMITAKU_SURVEY_X86
    case SurveyKernel::Sse2:
      return surveySse2(bytes);
    case SurveyKernel::Avx2:
      return surveyAvx2(bytes);
#endif
    default:
      return surveyScalar(bytes);
  }
}

ByteSurvey surveyBytes(std::string_view bytes, SurveyKernel kernel, std::size_t parts) {
  const std::vector<std::size_t> cuts = cutAfterLf(bytes, parts);
  std::vector<ByteSurvey> surveys(cuts.size() - 1);
  forEachPart(surveys.size(), [&](std::size_t part) {
    surveys[part] = surveyBytes(bytes.substr(cuts[part], cuts[part + 1] - cuts[part]), kernel);
  });
  ByteSurvey whole{ByteSurvey::kNone, true};
  for (std::size_t part = 0; part < surveys.size(); ++part) {
    if (surveys[part].stop != ByteSurvey::kNone) return {cuts[part] + surveys[part].stop, false};
    whole.crLfOnly = whole.crLfOnly && surveys[part].crLfOnly;
  }
  return whole;
}

ByteSurvey surveyBytes(std::string_view bytes) {
  return surveyBytes(bytes, activeKernelSet().survey, partsFor(bytes.size()));
}

}  // namespace rumitaku::bytes
