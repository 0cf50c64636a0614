// Where names may begin: every kernel of the pair filter against its plain
// loop, and the finder with each kernel and without the filter against a
// look at every position.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "renumber/bytes/name_search.h"

namespace rumitaku::bytes {
namespace {

// Every position a finder gives, asking from just after the last.
std::vector<std::size_t> beginningsFound(const NameBeginnings& beginnings, std::string_view text,
                                         std::optional<PairKernel> kernel) {
  std::vector<std::size_t> found;
  if (text.empty()) return found;
  BeginningFinder finder(beginnings, text, kernel);
  for (std::size_t at = finder.next(0); at + 1 < text.size(); at = finder.next(at + 1)) {
    found.push_back(at);
  }
  return found;
}

std::vector<std::size_t> beginningsLookedAt(const NameBeginnings& beginnings,
                                            std::string_view text) {
  std::vector<std::size_t> found;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (beginnings.at(reinterpret_cast<const unsigned char*>(text.data()) + at)) {
      found.push_back(at);
    }
  }
  return found;
}

// Bytes drawn from a few that matter here (the names' own, leads, trail bytes
// and ASCII) so that beginnings are frequent, at every block boundary too.
std::string randomBytes(std::mt19937& random, std::size_t size, std::string_view favoured) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    const unsigned roll = random() % 4;
    byte = roll < 2 && !favoured.empty() ? favoured[random() % favoured.size()]
                                         : static_cast<char>(random() % 256);
  }
  return bytes;
}

// Names of one or more characters of code page 932: single bytes, or a lead and a trail.
std::vector<std::string> randomNames(std::mt19937& random, std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t n = 0; n < count; ++n) {
    std::string name;
    const std::size_t chars = 1 + random() % 3;
    for (std::size_t c = 0; c < chars; ++c) {
      if (random() % 3 == 0) {
        name += static_cast<char>(0x81 + random() % 0x1F);
        name += static_cast<char>(0x40 + random() % 0xBD);
      } else {
        name += static_cast<char>(0x20 + random() % 0x5F);
      }
    }
    names.push_back(name);
  }
  return names;
}

TEST(PairFilter, EveryKernelPassesWhatThePlainLoopPasses) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const std::vector<std::string> names = randomNames(random, 1 + random() % 20);
    const NameBeginnings beginnings(std::vector<std::string_view>(names.begin(), names.end()));
    std::string favoured;
    for (const std::string& name : names) favoured += name;
    const std::string text = randomBytes(random, random() % 400, favoured);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t from = 0; from < 70 && from < text.size(); from += 13) {
      const PairCandidates plain =
          scanPairs(data, text.size(), from, beginnings.filter(), PairKernel::Scalar);
      for (PairKernel kernel : availablePairKernels()) {
        const PairCandidates found =
            scanPairs(data, text.size(), from, beginnings.filter(), kernel);
        ASSERT_EQ(found.base, plain.base) << "round " << round << ", kernel " << int(kernel);
        ASSERT_EQ(found.mask, plain.mask) << "round " << round << ", kernel " << int(kernel);
      }
      // Every beginning in the block passes.
      for (std::size_t i = 0; i < 64 && plain.base + i + 1 < text.size(); ++i) {
        if (plain.mask != 0 && beginnings.at(data + plain.base + i)) {
          EXPECT_NE((plain.mask >> i) & 1, 0u) << "round " << round << ", position " << i;
        }
      }
    }
  }
}

TEST(PairFilter, FinderGivesEveryBeginningWithEachKernelAndWithout) {
  std::mt19937 random(11);
  std::vector<std::optional<PairKernel>> kernels{std::nullopt};
  for (PairKernel kernel : availablePairKernels()) kernels.emplace_back(kernel);
  for (int round = 0; round < 400; ++round) {
    // Few names use memchr for their keys, many the byte by byte look.
    const std::vector<std::string> names = randomNames(random, 1 + random() % (round % 2 ? 3 : 30));
    const NameBeginnings beginnings(std::vector<std::string_view>(names.begin(), names.end()));
    std::string favoured;
    for (const std::string& name : names) favoured += name;
    const std::string text = randomBytes(random, random() % 700, favoured);
    const std::vector<std::size_t> expected = beginningsLookedAt(beginnings, text);
    for (const std::optional<PairKernel>& kernel : kernels) {
      ASSERT_EQ(beginningsFound(beginnings, text, kernel), expected)
          << "round " << round << ", kernel " << (kernel ? int(*kernel) : -1);
    }
  }
}

}  // namespace
}  // namespace rumitaku::bytes
