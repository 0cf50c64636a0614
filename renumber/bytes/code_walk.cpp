/*
 * Fills the tables that NameBeginnings scans with: a bit for each byte pair, a flag for each
 * one-byte first character, and a short list of ways for skipping eight bytes.
 */
#include "renumber/bytes/code_walk.h"

namespace rumitaku::bytes {

NameBeginnings::NameBeginnings(const std::vector<std::string_view>& names) {
  const Cp932Bytes& classes = cp932Bytes();
  auto addWay = [this](unsigned char first, unsigned char second, bool anySecond) {
    const Way way{first * kOnes, second * kOnes, anySecond};
    for (const Way& known : ways_) {
      if (known.first == way.first && (known.anySecond || known.second == way.second)) return;
    }
    // The fifth entry only marks the list as too long: wordMayBegin then rules nothing out.
    if (ways_.size() <= kMostWays) ways_.push_back(way);  // beyond that, no more are needed
  };
  auto set = [&](unsigned pair, bool anySecond = false) {
    bits_[pair >> 6] |= std::uint64_t{1} << (pair & 63);
    addWay(static_cast<unsigned char>(pair >> 8), static_cast<unsigned char>(pair), anySecond);
  };
  for (std::string_view name : names) {
    if (name.empty()) continue;
    const auto first = static_cast<unsigned char>(name[0]);
    if (classes.isLead(first)) {
      set(first << 8 | static_cast<unsigned char>(name[1]));
      continue;
    }
    single_[first] = true;
    if (name.size() > 1) {
      set(first << 8 | static_cast<unsigned char>(name[1]));
    } else {
      // For the name "A" this sets pairs 0x4100 to 0x41FF but adds at most one way, as an
      // anySecond entry matches the later calls.
      for (unsigned next = 0; next < 256; ++next) set(first << 8 | next, true);
    }
  }
}

}  // namespace rumitaku::bytes
