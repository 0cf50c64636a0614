#include "renumber/bytes/name_search.h"

namespace rumitaku::bytes {

NameBeginnings::NameBeginnings(const std::vector<std::string_view>& names) {
  const Cp932Bytes& classes = cp932Bytes();
  bool tooMany = false;
  auto addKey = [&](unsigned char byte, std::size_t offset) {
    for (const Key& key : keys_) {
      if (key.byte == byte && key.offset == offset) return;
    }
    if (keys_.size() == kMostKeys) tooMany = true;
    if (!tooMany) keys_.push_back({byte, offset});
  };
  auto set = [&](unsigned pair) { bits_[pair >> 6] |= std::uint64_t{1} << (pair & 63); };
  for (std::string_view name : names) {
    if (name.empty()) continue;
    const auto first = static_cast<unsigned char>(name[0]);
    if (classes.isLead(first)) {
      set(unsigned{first} << 8 | static_cast<unsigned char>(name[1]));
      addKey(static_cast<unsigned char>(name[1]), 1);
      continue;
    }
    single_[first] = true;
    addKey(first, 0);
    if (name.size() > 1) {
      set(unsigned{first} << 8 | static_cast<unsigned char>(name[1]));
    } else {
      for (unsigned next = 0; next < 256; ++next) set(unsigned{first} << 8 | next);
    }
  }
  if (tooMany) keys_.clear();
}

}  // namespace rumitaku::bytes
