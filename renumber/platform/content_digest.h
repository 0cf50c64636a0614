// A digest of a file's bytes, to tell whether a second read found the very
// bytes of the first without keeping a copy of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rumitaku::platform {

// Four lanes of a polynomial hash over the field of 2^61 - 1, at points drawn
// at random for each process. Two different byte strings of the same length n
// give the same digest with a chance below n / 2^63, whatever their bytes,
// since no writer can know the points. Fed in pieces of any size, it gives
// what the bytes in one piece give.
class ContentDigest {
 public:
  using Keys = std::array<std::uint64_t, 4>;  // each below 2^61 - 1
  ContentDigest();
  explicit ContentDigest(const Keys& keys) : keys_(keys) {}

  void add(std::string_view bytes);
  // The lanes and the length, the last partial word counted with zeros.
  struct Value {
    std::array<std::uint64_t, 4> lanes;
    std::uint64_t length;
    friend bool operator==(const Value&, const Value&) = default;
  };
  Value value() const;

 private:
  void addBlock(const unsigned char* block);

  Keys keys_;
  std::array<std::uint64_t, 4> lanes_{};
  std::array<unsigned char, 16> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace rumitaku::platform
