// The digest that tells whether a second read found the bytes of the first:
// fed in pieces of any size it gives what the whole gives, which is the
// polynomial of each lane at its point, and a single changed byte anywhere
// (across the lanes and the blocks of 16 bytes) changes it; read from the end
// it is the same.
#include "renumber/platform/content_digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace rumitaku::platform {
namespace {

constexpr ContentDigest::Keys kKeys{3, 1'000'003, (std::uint64_t{1} << 60) + 33, 7'777'777'777};
constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;

// Lane j holds the words 4j.. of each block of 16 bytes, little-endian and
// padded with zeros: h = h * key + word, by the schoolbook product modulo the prime.
std::uint64_t mulMod(std::uint64_t a, std::uint64_t b) {
  std::uint64_t result = 0;
  for (a %= kPrime; b > 0; b >>= 1, a = (a * 2) % kPrime) {
    if (b & 1) result = (result + a) % kPrime;
  }
  return result;
}

ContentDigest::Value expected(const std::string& bytes) {
  ContentDigest::Value value{{0, 0, 0, 0}, bytes.size()};
  const std::size_t blocks = (bytes.size() + 15) / 16;
  for (std::size_t block = 0; block < blocks; ++block) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = block * 16 + lane * 4 + i;
        const auto byte = at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u;
        word |= std::uint64_t{byte} << (8 * i);
      }
      value.lanes[lane] = (mulMod(value.lanes[lane], kKeys[lane]) + word) % kPrime;
    }
  }
  return value;
}

std::string sampleBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
  return bytes;
}

TEST(ContentDigest, InPiecesOfAnySizeIsThePolynomialOfTheWhole) {
  constexpr std::size_t kSizes[] = {0, 1, 15, 16, 17, 63, 64, 100, 1000};
  constexpr std::size_t kPieces[] = {1, 3, 16, 17, 1000};
  for (const std::size_t size : kSizes) {
    const std::string bytes = sampleBytes(size);
    for (const std::size_t piece : kPieces) {
      SCOPED_TRACE(testing::Message() << size << " bytes in pieces of " << piece);
      ContentDigest digest(kKeys);
      for (std::size_t at = 0; at < size; at += piece) digest.add(bytes.substr(at, piece));
      EXPECT_EQ(digest.value(), expected(bytes));
    }
  }
}

TEST(ContentDigest, AnyChangedByteChangesIt) {
  const std::string bytes = sampleBytes(70);
  ContentDigest whole;
  whole.add(bytes);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    ContentDigest other;
    other.add(changed);
    EXPECT_FALSE(other.value() == whole.value()) << "byte " << at;
  }
}

// Read from the end, in pieces of whole blocks but the last, the digest is
// that of the bytes read from the start; a read that comes short gives none.
TEST(ContentDigest, FromTheEndIsTheSame) {
  constexpr std::size_t kSizes[] = {0, 1, 16, 249'855, 249'856, 249'857, 700'001};
  for (const std::size_t size : kSizes) {
    SCOPED_TRACE(size);
    const std::string bytes = sampleBytes(size);
    ContentDigest forward;
    forward.add(bytes);
    std::size_t asked = 0;
    const auto fromTheEnd =
        digestFromTheEnd(size, [&](char* buffer, std::size_t length, std::uint64_t offset) {
          EXPECT_LE(offset + length, size);
          bytes.copy(buffer, length, static_cast<std::size_t>(offset));
          asked += length;
          return true;
        });
    EXPECT_EQ(fromTheEnd, forward.value());
    EXPECT_EQ(asked, size);
  }
  const auto shortened =
      digestFromTheEnd(100, [](char*, std::size_t, std::uint64_t) { return false; });
  EXPECT_FALSE(shortened);
}

}  // namespace
}  // namespace rumitaku::platform
