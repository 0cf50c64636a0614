// Finding names in code page 932 bytes: where one may begin, and the name
// automaton driven by the characters from there.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/char_walk.h"
#include "renumber/text/name_automaton.h"

namespace rumitaku::bytes {

// A filter over the pairs of bytes that begin names, for 64 positions at
// once: the pairs fall into eight buckets, and each table gives, for a
// nibble of the first or the second byte, the buckets of the pairs that
// hold it. A position passes where one bucket holds all four nibbles of its
// pair: every beginning passes, and a few other pairs.
struct PairFilter {
  std::array<std::uint8_t, 16> firstLow{};
  std::array<std::uint8_t, 16> firstHigh{};
  std::array<std::uint8_t, 16> secondLow{};
  std::array<std::uint8_t, 16> secondHigh{};
};

enum class PairKernel { Scalar, Avx2 };

// The kernels of the filter this processor runs, the plain loop first.
const std::vector<PairKernel>& availablePairKernels();

// The first block of 64 positions at from, from + 64, ... that holds a
// position the filter passes, with one bit for each such position; blocks
// are read while their 65 bytes (the last position's pair) lie in the size.
// Where none does, mask is 0 and base the first block that does not fit.
struct PairCandidates {
  std::size_t base;
  std::uint64_t mask;
};
PairCandidates scanPairs(const unsigned char* data, std::size_t size, std::size_t from,
                         const PairFilter& filter, PairKernel kernel);

// The pairs of bytes with which a name can begin where a character starts:
// a double-byte first character, or a single-byte one followed by the first
// byte of the name's second character (by any byte, when that is all of it).
class NameBeginnings {
 public:
  explicit NameBeginnings(const std::vector<std::string_view>& names);

  bool at(const unsigned char* pair) const {
    const unsigned index = unsigned{pair[0]} << 8 | pair[1];
    return (bits_[index >> 6] >> (index & 63)) & 1;
  }
  // The last byte of a text has no byte after it to look at.
  bool atLast(unsigned char byte) const { return single_[byte]; }

  // A byte that every beginning of some names holds, and where in the pair:
  // the first byte of a single-byte first character, the second of a
  // double-byte one (leads are few and frequent, trail bytes many).
  struct Key {
    unsigned char byte;
    std::size_t offset;
  };
  static constexpr std::size_t kMostKeys = 4;
  // Empty when there are more than kMostKeys.
  const std::vector<Key>& keys() const { return keys_; }

  const PairFilter& filter() const { return filter_; }

 private:
  std::array<std::uint64_t, 65536 / 64> bits_{};
  std::array<bool, 256> single_{};
  std::vector<Key> keys_;
  PairFilter filter_;
};

// The positions, asked in rising order, where a name may begin in a text:
// found by the filter's kernel (the one in force, kernel_set.h: the fastest
// of this processor, where it has a vector one), or else with memchr for each key byte when there
// are few, byte by byte otherwise.
class BeginningFinder {
 public:
  // The kernel in force; nullopt: without the filter.
  static std::optional<PairKernel> activeKernel();

  BeginningFinder(const NameBeginnings& beginnings, std::string_view text,
                  std::optional<PairKernel> kernel = activeKernel())
      : beginnings_(beginnings),
        data_(reinterpret_cast<const unsigned char*>(text.data())),
        size_(text.size()),
        kernel_(kernel),
        hits_(kernel ? 0 : beginnings.keys().size()) {
    for (std::size_t k = 0; k < hits_.size(); ++k) hits_[k] = keyFrom(beginnings.keys()[k], 0);
  }

  // The first position i at or after from with beginnings.at(data + i),
  // or size - 1 when there is none before the last byte.
  std::size_t next(std::size_t from) {
    if (kernel_) return nextFiltered(from);
    const std::vector<NameBeginnings::Key>& keys = beginnings_.keys();
    if (keys.empty()) return nextByByte(from);
    for (;;) {
      std::size_t best = size_;
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (hits_[k] < from) hits_[k] = keyFrom(keys[k], from);
        best = hits_[k] < best ? hits_[k] : best;
      }
      if (best + 1 >= size_) return size_ - 1;
      if (beginnings_.at(data_ + best)) return best;
      from = best + 1;
    }
  }

 private:
  static constexpr std::size_t kNoBlock = SIZE_MAX;

  std::size_t nextByByte(std::size_t from) const {
    while (from + 1 < size_ && !beginnings_.at(data_ + from)) ++from;
    return from;
  }

  std::size_t nextFiltered(std::size_t from) {
    for (;;) {
      if (base_ != kNoBlock && from >= base_ && from - base_ < 64) {
        for (std::uint64_t rest = mask_ & (~std::uint64_t{0} << (from - base_)); rest != 0;
             rest &= rest - 1) {
          const std::size_t at = base_ + static_cast<std::size_t>(std::countr_zero(rest));
          if (beginnings_.at(data_ + at)) {
            mask_ = rest;
            return at;
          }
        }
        from = base_ + 64;
      }
      const PairCandidates found = scanPairs(data_, size_, from, beginnings_.filter(), *kernel_);
      if (found.mask == 0) {
        base_ = kNoBlock;
        return nextByByte(found.base);
      }
      from = base_ = found.base;
      mask_ = found.mask;
    }
  }

  // The first pair at or after from whose key byte is in place, or size.
  std::size_t keyFrom(const NameBeginnings::Key& key, std::size_t from) const {
    const std::size_t at = from + key.offset;
    if (at >= size_) return size_;
    const void* found = std::memchr(data_ + at, key.byte, size_ - at);
    return found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data_) -
                       key.offset
                 : size_;
  }

  const NameBeginnings& beginnings_;
  const unsigned char* data_;
  std::size_t size_;
  std::optional<PairKernel> kernel_;
  std::size_t base_ = kNoBlock;    // the block of the filter's mask
  std::uint64_t mask_ = 0;         // its positions not yet passed over
  std::vector<std::size_t> hits_;  // for each key: the next pair it is in; stale below from
};

// Calls visit(lastByte, state) for every character of text after which the
// state is not kRoot, in text order, but for a first character of no name
// that is not followed by a second character of one (the state is back at
// kRoot a character later, as if it had never left it); lastByte is the
// character's last byte. The automaton knows the names by their codes
// (codesOf), the beginnings by their bytes.
template <class Visit>
void forEachCodeState(const NameAutomaton& automaton, const NameBeginnings& beginnings,
                      std::string_view text, Visit visit) {
  const Cp932Bytes& classes = cp932Bytes();
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  BeginningFinder finder(beginnings, text);
  NameAutomaton::Node state = NameAutomaton::kRoot;
  std::size_t i = 0;
  std::size_t known = 0;  // a character start at or before i
  while (i < size) {
    if (state == NameAutomaton::kRoot) {
      // The common case: bytes that begin no name are passed over without
      // knowing where their characters start; that is settled only where a
      // pair stands that may begin one.
      i = finder.next(i);
      if (i + 1 == size && !beginnings.atLast(data[i])) return;
      std::size_t runStart = i;
      while (runStart > known && classes.isLead(data[runStart - 1])) --runStart;
      if ((i - runStart) % 2 != 0) {
        // A trail byte: its character ended here.
        known = ++i;
        continue;
      }
    }
    known = i;
    const bool lead = classes.isLead(data[i]);
    const auto code = static_cast<char16_t>(lead ? (data[i] << 8 | data[i + 1]) : data[i]);
    i += lead ? 2 : 1;
    state = automaton.next(state, code);
    if (state != NameAutomaton::kRoot) visit(i - 1, state);
  }
}

}  // namespace rumitaku::bytes
