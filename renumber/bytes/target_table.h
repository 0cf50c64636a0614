// The targets by their bytes, for verifying where a name may begin.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace rumitaku::bytes {

// Whether the n bytes at a and b are equal, in words where they are many.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
  auto word = [](const char* at) {
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (word(a + i) != word(b + i)) return false;
    }
    return word(a + n - 8) == word(b + n - 8);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The non-empty names by their bytes. With no name inside another, at most
// one name stands at any position: one look-up for each length with which
// a name begins with the pair of bytes there.
class TargetTable {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit TargetTable(std::vector<std::string_view> names);

  // The first name equal to one before it, or kNone.
  std::uint32_t firstDuplicate() const { return firstDuplicate_; }
  // The most lengths of names that begin with one pair: the most look-ups of at().
  std::size_t mostLengths() const { return mostLengths_; }
  bool beginsName(const char* pair) const {
    const std::uint32_t index = pairAt(pair);
    return (pairBits_[index / 64] >> (index % 64)) & 1;
  }

  // The name that stands at data[at..], ending at size at the latest, or kNone.
  std::uint32_t at(const char* data, std::size_t at, std::size_t size) const {
    if (at + 1 < size && beginsName(data + at)) {
      const std::uint32_t list = lengthsOf(pairAt(data + at));
      if (list != kNone) {
        for (std::uint32_t k = lengthStarts_[list]; k < lengthStarts_[list + 1]; ++k) {
          const std::uint32_t length = lengths_[k];
          if (at + length > size) continue;
          const std::uint32_t t = find(data + at, length);
          if (t != kNone) return t;
        }
      }
    }
    return single_[static_cast<unsigned char>(data[at])];
  }

 private:
  // A target's place and a part of its hash that tells most others apart.
  struct Slot {
    std::uint32_t target = kNone;
    std::uint32_t check = 0;
  };
  // The lengths of the targets that begin with a pair: lengths_[lengthStarts_[list]..].
  struct PairSlot {
    std::uint32_t pair = kNone;
    std::uint32_t list = 0;
  };

  static std::uint32_t pairAt(const char* bytes) {
    return std::uint32_t{static_cast<unsigned char>(bytes[0])} << 8 |
           static_cast<unsigned char>(bytes[1]);
  }

  static std::size_t pairHash(std::uint32_t pair) {
    return static_cast<std::uint32_t>(pair * 0x9E3779B1u);
  }

  static std::uint64_t hashOf(const char* bytes, std::size_t n) {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = (n + 1) * kMix;
    auto add = [&](std::uint64_t value) { hash = (hash ^ value) * kMix; };
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8) {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes + i, sizeof value);
        add(value);
      }
      std::uint64_t last = 0;
      std::memcpy(&last, bytes + n - 8, sizeof last);
      add(last);
    } else {
      std::uint64_t value = 0;
      for (std::size_t i = 0; i < n; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
      add(value);
    }
    // Every byte into the low bits, which pick the slot (the finalizer of MurmurHash3).
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
  }

  std::uint32_t lengthsOf(std::uint32_t pair) const {
    const std::size_t mask = pairs_.size() - 1;
    for (std::size_t slot = pairHash(pair) & mask;; slot = (slot + 1) & mask) {
      if (pairs_[slot].pair == pair) return pairs_[slot].list;
      if (pairs_[slot].pair == kNone) return kNone;
    }
  }

  std::uint32_t find(const char* bytes, std::size_t n) const {
    const std::uint64_t hash = hashOf(bytes, n);
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot].target != kNone; slot = (slot + 1) & mask) {
      const Slot& s = slots_[slot];
      if (s.check != check) continue;
      const std::string_view name = names_[s.target];
      if (name.size() == n && sameBytes(name.data(), bytes, n)) return s.target;
    }
    return kNone;
  }

  bool insert(std::uint32_t target);

  std::vector<std::string_view> names_;
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> pairBits_;  // the pairs names of two bytes or more begin with
  std::vector<PairSlot> pairs_;
  std::vector<std::uint32_t> lengthStarts_;
  std::vector<std::uint32_t> lengths_;
  std::array<std::uint32_t, 256> single_{};
  std::uint32_t firstDuplicate_ = kNone;
  std::size_t mostLengths_ = 0;
};

}  // namespace rumitaku::bytes
