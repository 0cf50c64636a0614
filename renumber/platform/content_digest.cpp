/*
 * Hashes bytes in blocks of 16, one 32-bit word to each of four lanes, either forward in pieces or
 * backward from the end. The backward form hashes each piece with the forward one and shifts the
 * result to its place by a power of the key, so both must cut blocks and pad alike. Values compare
 * only when made with the same keys, which the default of one set per process provides.
 */
#include "renumber/platform/content_digest.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace rumitaku::platform {
namespace {

constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;

__extension__ using Wide = unsigned __int128;

std::uint64_t multiplyModPrime(std::uint64_t a, std::uint64_t b) {
  const Wide product = static_cast<Wide>(a) * b;
  // As 2^61 is 1 modulo the prime, the bits from 61 up can be added to the low 61. With both
  // factors below the prime the sum stays below twice the prime, so one subtraction is enough.
  const std::uint64_t sum =
      (static_cast<std::uint64_t>(product) & kPrime) + static_cast<std::uint64_t>(product >> 61);
  return sum >= kPrime ? sum - kPrime : sum;
}

ContentDigest::Keys randomKeys() {
  std::random_device device;
  std::mt19937_64 generator((std::uint64_t{device()} << 32) ^ device());
  // Zero is left out: a key of 0 would wipe the lane at each step and leave only its last word.
  std::uniform_int_distribution<std::uint64_t> point(1, kPrime - 1);
  return {point(generator), point(generator), point(generator), point(generator)};
}

std::uint32_t wordAt(const unsigned char* bytes) {
  // Built from the low byte up, so the result does not depend on the machine's byte order.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint64_t powerModPrime(std::uint64_t base, std::uint64_t exponent) {
  std::uint64_t result = 1;
  // Squares the base for each bit of the exponent: for 5, binary 101, the result is base times
  // base^4. An exponent of 0 gives 1.
  for (; exponent > 0; exponent >>= 1, base = multiplyModPrime(base, base)) {
    if (exponent & 1) result = multiplyModPrime(result, base);
  }
  return result;
}

}  // namespace

const ContentDigest::Keys& ContentDigest::processKeys() {
  static const Keys keys = randomKeys();
  return keys;
}

// Each lane takes every fourth 32-bit word: h = h * key + word, modulo the prime.
void ContentDigest::addBlock(const unsigned char* block) {
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const std::uint64_t next =
        multiplyModPrime(lanes_[lane], keys_[lane]) + wordAt(block + 4 * lane);
    lanes_[lane] = next >= kPrime ? next - kPrime : next;
  }
}

void ContentDigest::add(std::string_view bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  length_ += left;
  if (pendingSize_ > 0) {
    const std::size_t taken = std::min(left, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, at, taken);
    pendingSize_ += taken;
    at += taken;
    left -= taken;
    // Still short of a block, so all the input is used up. Going on would set pendingSize_ to 0
    // and lose the bytes held.
    if (pendingSize_ < pending_.size()) return;
    addBlock(pending_.data());
    pendingSize_ = 0;
  }
  for (; left >= 16; at += 16, left -= 16) addBlock(at);
  std::memcpy(pending_.data(), at, left);
  pendingSize_ = left;
}

ContentDigest::Value ContentDigest::value() const {
  // Padding is done on a copy, so more bytes can be added afterwards.
  ContentDigest last = *this;
  if (last.pendingSize_ > 0) {
    // The rest of the buffer may hold bytes of an earlier block. The length in the value tells
    // real zeros at the end from these.
    std::fill(last.pending_.begin() + static_cast<std::ptrdiff_t>(last.pendingSize_),
              last.pending_.end(), 0);
    last.addBlock(last.pending_.data());
  }
  return {last.lanes_, length_};
}

// Each lane of the whole is the sum of each piece's lane times the key to the
// number of blocks after that piece.
void DigestFromTheEnd::addBefore(std::string_view piece) {
  ContentDigest digest(keys_);
  digest.add(piece);
  const ContentDigest::Value value = digest.value();
  // Rounded up, as a partial block at the end of the bytes was padded to a whole one.
  const std::uint64_t blocks = (piece.size() + kBlock - 1) / kBlock;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    // For words a, b, c in a lane, given as c and then a, b, this makes (a * key + b) * key + c.
    // The power must grow only after the sum, since it counts the blocks behind this piece.
    const std::uint64_t sum = lanes_[lane] + multiplyModPrime(value.lanes[lane], powers_[lane]);
    lanes_[lane] = sum >= kPrime ? sum - kPrime : sum;
    powers_[lane] = multiplyModPrime(powers_[lane], powerModPrime(keys_[lane], blocks));
  }
  length_ += piece.size();
}

std::optional<ContentDigest::Value> digestFromTheEnd(
    std::uint64_t size, const std::function<bool(char*, std::size_t, std::uint64_t)>& readAt) {
  // 61 pages: a read from the start is cut by the system at multiples of a
  // power of two pages, and these bounds meet those only every 61 of them.
  constexpr std::uint64_t kPiece = std::uint64_t{61} * 4096;
  // Pieces start at multiples of kPiece, so only the one at the file's end can hold a partial
  // block, as addBefore needs.
  static_assert(kPiece % DigestFromTheEnd::kBlock == 0);
  const std::unique_ptr<char[]> piece(new char[std::min(kPiece, size)]);
  DigestFromTheEnd digest;
  for (std::uint64_t end = size; end > 0;) {
    // The multiple of kPiece just below end: 600000 bytes are read from 499712, then 249856, then
    // 0. The minus one keeps an end that is itself a multiple from giving an empty piece and a
    // loop that never ends.
    const std::uint64_t start = (end - 1) / kPiece * kPiece;
    const auto length = static_cast<std::size_t>(end - start);
    if (!readAt(piece.get(), length, start)) return std::nullopt;
    digest.addBefore(std::string_view(piece.get(), length));
    end = start;
  }
  return digest.value();
}

}  // namespace rumitaku::platform
