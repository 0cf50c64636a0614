/*
 * Builds lookup tables over a fixed list of names, each name known by its index. The constructor
 * first counts the distinct leading byte pairs to size the pair table, then enters each non-empty
 * name into the hash table through insert, noting the first repeat. Last, it flattens the name
 * lengths gathered for each pair into one array.
 */
#include "renumber/bytes/target_table.h"

#include <algorithm>

namespace rumitaku::bytes {
namespace {

// At least one and a half slots per entry, so a free slot always ends a probe: 11 entries need 16
// slots, 12 need 18 and get 32. A power of two lets size - 1 serve as the mask.
std::size_t powerOfTwoFor(std::size_t count) {
  std::size_t slots = 16;
  while (slots < count + count / 2) slots *= 2;
  return slots;
}

}  // namespace

TargetTable::TargetTable(std::vector<std::string_view> names)
    : names_(std::move(names)), slots_(powerOfTwoFor(names_.size())), pairBits_(65536 / 64, 0) {
  single_.fill(kNone);
  // The lengths of each pair, pairs in the order they come first.
  std::vector<std::uint32_t> pairOrder;
  std::vector<std::vector<std::uint32_t>> lengthsByList;
  // As many pair slots as there are pairs to hold, half of them free.
  std::size_t pairCount = 0;
  for (const std::string_view name : names_) {
    if (name.size() < 2) continue;
    const std::uint32_t pair = pairAt(name.data());
    // Adds one only while the pair's bit is still clear, so this must come before the bit is set.
    pairCount += ((pairBits_[pair / 64] >> (pair % 64)) & 1) ^ 1;
    pairBits_[pair / 64] |= std::uint64_t{1} << (pair % 64);
  }
  pairs_.resize(powerOfTwoFor(2 * pairCount));
  const std::size_t mask = pairs_.size() - 1;
  for (std::size_t t = 0; t < names_.size(); ++t) {
    const std::string_view name = names_[t];
    if (name.empty()) continue;
    if (!insert(static_cast<std::uint32_t>(t)) && firstDuplicate_ == kNone) {
      firstDuplicate_ = static_cast<std::uint32_t>(t);
    }
    if (name.size() == 1) {
      single_[static_cast<unsigned char>(name[0])] = static_cast<std::uint32_t>(t);
      continue;
    }
    const std::uint32_t pair = pairAt(name.data());
    std::size_t slot = pairHash(pair) & mask;
    while (pairs_[slot].pair != kNone && pairs_[slot].pair != pair) slot = (slot + 1) & mask;
    if (pairs_[slot].pair == kNone) {
      pairs_[slot] = {pair, static_cast<std::uint32_t>(lengthsByList.size())};
      lengthsByList.emplace_back();
    }
    std::vector<std::uint32_t>& lengths = lengthsByList[pairs_[slot].list];
    if (std::find(lengths.begin(), lengths.end(), name.size()) == lengths.end()) {
      lengths.push_back(static_cast<std::uint32_t>(name.size()));
    }
  }
  lengthStarts_.reserve(lengthsByList.size() + 1);
  lengthStarts_.push_back(0);
  // List i becomes lengths_[lengthStarts_[i], lengthStarts_[i + 1]): lists {4, 6} and {3} give
  // starts 0, 2, 3.
  for (const std::vector<std::uint32_t>& lengths : lengthsByList) {
    lengths_.insert(lengths_.end(), lengths.begin(), lengths.end());
    mostLengths_ = std::max(mostLengths_, lengths.size());
    lengthStarts_.push_back(static_cast<std::uint32_t>(lengths_.size()));
  }
}

// False if an equal name is already in, whose slot then keeps the earlier index. The hash's low
// bits pick the slot; its high half screens out most byte comparisons.
bool TargetTable::insert(std::uint32_t target) {
  const std::string_view name = names_[target];
  const std::uint64_t hash = hashOf(name.data(), name.size());
  const auto check = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    Slot& s = slots_[slot];
    if (s.target == kNone) {
      s = {target, check};
      return true;
    }
    if (s.check == check && names_[s.target] == name) return false;
  }
}

}  // namespace rumitaku::bytes
