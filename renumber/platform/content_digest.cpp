#include "renumber/platform/content_digest.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace rumitaku::platform {
namespace {

constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;

__extension__ using Wide = unsigned __int128;

std::uint64_t multiplyModPrime(std::uint64_t a, std::uint64_t b) {
  const Wide product = static_cast<Wide>(a) * b;
  const std::uint64_t sum =
      (static_cast<std::uint64_t>(product) & kPrime) + static_cast<std::uint64_t>(product >> 61);
  return sum >= kPrime ? sum - kPrime : sum;
}

ContentDigest::Keys randomKeys() {
  std::random_device device;
  std::mt19937_64 generator((std::uint64_t{device()} << 32) ^ device());
  std::uniform_int_distribution<std::uint64_t> point(1, kPrime - 1);
  return {point(generator), point(generator), point(generator), point(generator)};
}

std::uint32_t wordAt(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

ContentDigest::ContentDigest() {
  static const Keys keys = randomKeys();
  keys_ = keys;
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
    if (pendingSize_ < pending_.size()) return;
    addBlock(pending_.data());
    pendingSize_ = 0;
  }
  for (; left >= 16; at += 16, left -= 16) addBlock(at);
  std::memcpy(pending_.data(), at, left);
  pendingSize_ = left;
}

ContentDigest::Value ContentDigest::value() const {
  ContentDigest last = *this;
  if (last.pendingSize_ > 0) {
    std::fill(last.pending_.begin() + static_cast<std::ptrdiff_t>(last.pendingSize_),
              last.pending_.end(), 0);
    last.addBlock(last.pending_.data());
  }
  return {last.lanes_, length_};
}

}  // namespace rumitaku::platform
