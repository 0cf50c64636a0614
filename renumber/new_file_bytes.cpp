/*
 * Keeps a file as an ordered list of views and measures, joins or compares them without copying
 * more than is asked for. The strings behind the views live in a Held on the heap, because a short
 * string stores its characters inside itself and would shift them when moved.
 */
#include "renumber/new_file_bytes.h"

#include <cassert>

namespace rumitaku {

NewFileBytes::NewFileBytes(std::string whole)
    : held_(std::make_unique<Held>(Held{std::move(whole), {}, {}})) {
  add(held_->buffer);
}

NewFileBytes::NewFileBytes(std::string buffer, std::size_t copiedBytes, std::size_t pieceCount)
    : held_(std::make_unique<Held>(Held{std::move(buffer), {}, {}})) {
  held_->copies.reserve(copiedBytes);
  pieces_.reserve(pieceCount);
}

NewFileBytes::NewFileBytes(std::shared_ptr<const void> keeper, std::size_t copiedBytes,
                           std::size_t pieceCount)
    : NewFileBytes(std::string(), copiedBytes, pieceCount) {
  held_->keeper = std::move(keeper);
}

void NewFileBytes::addCopy(std::string_view text) {
  std::string& copies = held_->copies;
  // A grow would move the copies under the pieces that point into them.
  assert(copies.size() + text.size() <= copies.capacity());
  // The piece is cut from copies and not from text, so the caller's text may go away afterwards.
  const std::size_t at = copies.size();
  copies.append(text);
  add(std::string_view(copies).substr(at, text.size()));
}

std::size_t NewFileBytes::size() const {
  std::size_t total = 0;
  for (std::string_view piece : pieces_) total += piece.size();
  return total;
}

std::string NewFileBytes::joined() const {
  std::string whole;
  whole.reserve(size());
  for (std::string_view piece : pieces_) whole.append(piece);
  return whole;
}

bool operator==(const NewFileBytes& file, std::string_view bytes) {
  if (file.size() != bytes.size()) return false;
  for (std::string_view piece : file.pieces_) {
    // The sizes are equal by now, so bytes cannot run out before the pieces do.
    if (bytes.substr(0, piece.size()) != piece) return false;
    bytes.remove_prefix(piece.size());
  }
  return true;
}

}  // namespace rumitaku
