// The new file's bytes as pieces in file order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rumitaku {

// The pieces point into the buffer and the copies held here, which never move
// while this lives (moves of it included), into bytes that a keeper held here
// keeps in place (the scenario held read-only), or into static texts. So a file
// larger than the scenario's buffer, or one made from read-only bytes, is
// written from them piece by piece instead of being copied whole into a second one.
class NewFileBytes {
 public:
  NewFileBytes() = default;
  // The whole file in one piece.
  explicit NewFileBytes(std::string whole);
  // Holds buffer, and room for copiedBytes of copies; no piece yet.
  NewFileBytes(std::string buffer, std::size_t copiedBytes, std::size_t pieceCount);
  // Holds keeper, which keeps bytes the pieces point into, and room as above.
  NewFileBytes(std::shared_ptr<const void> keeper, std::size_t copiedBytes, std::size_t pieceCount);

  // The buffer held, for pieces to point into.
  std::string_view buffer() const { return held_ ? std::string_view(held_->buffer) : ""; }
  // Adds a piece of the buffer or of a static text; empty pieces are left out.
  void add(std::string_view piece) {
    if (!piece.empty()) pieces_.push_back(piece);
  }
  // Adds a copy of text, from the room reserved at construction.
  void addCopy(std::string_view text);

  const std::vector<std::string_view>& pieces() const { return pieces_; }
  std::size_t size() const;
  std::string joined() const;
  friend bool operator==(const NewFileBytes& file, std::string_view bytes);

 private:
  struct Held {
    std::string buffer;
    std::string copies;
    std::shared_ptr<const void> keeper;
  };
  std::unique_ptr<Held> held_;
  std::vector<std::string_view> pieces_;
};

}  // namespace rumitaku
