// A digest of a file's bytes, to tell whether a second read found the very
// bytes of the first without keeping a copy of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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
  // The points of this process.
  static const Keys& processKeys();
  explicit ContentDigest(const Keys& keys = processKeys()) : keys_(keys) {}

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

// The same digest, made from the end of the bytes toward their start: each
// piece comes before those given so far. Every piece but the first given (the
// end of the bytes) holds whole blocks of kBlock bytes.
class DigestFromTheEnd {
 public:
  static constexpr std::size_t kBlock = 16;
  explicit DigestFromTheEnd(const ContentDigest::Keys& keys = ContentDigest::processKeys())
      : keys_(keys) {}

  void addBefore(std::string_view piece);
  ContentDigest::Value value() const { return {lanes_, length_}; }

 private:
  ContentDigest::Keys keys_;
  std::array<std::uint64_t, 4> lanes_{};
  std::array<std::uint64_t, 4> powers_{1, 1, 1, 1};  // each key to the blocks given so far
  std::uint64_t length_ = 0;
};

// The digest of size bytes read with readAt(buffer, length, offset), which
// fills the buffer or returns false (the file ended early), from the end toward
// the start in pieces whose bounds fall elsewhere than those of a read from
// the start: a save in progress that both reads meet shows them a mix of two
// versions cut at other places. Nullopt when a read came short.
std::optional<ContentDigest::Value> digestFromTheEnd(
    std::uint64_t size, const std::function<bool(char*, std::size_t, std::uint64_t)>& readAt);

}  // namespace rumitaku::platform
