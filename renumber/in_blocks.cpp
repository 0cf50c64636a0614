#include "renumber/in_blocks.h"

#include <cstring>
#include <memory>

namespace rumitaku {

void forEachBlock(std::span<const std::string_view> pieces,
                  const std::function<void(std::string_view)>& take) {
  if (pieces.size() == 1) return take(pieces[0]);
  std::unique_ptr<char[]> gathered;  // taken once a small piece comes
  std::size_t held = 0;
  for (const std::string_view piece : pieces) {
    const bool where = piece.size() >= kHandedWhere;
    // What is gathered comes before a piece handed on where it lies.
    if (held > 0 && (held + piece.size() > kGathered || where)) {
      take(std::string_view(gathered.get(), held));
      held = 0;
    }
    if (where) {
      take(piece);
    } else {
      if (!gathered) gathered.reset(new char[kGathered]);
      std::memcpy(gathered.get() + held, piece.data(), piece.size());
      held += piece.size();
    }
  }
  if (held > 0) take(std::string_view(gathered.get(), held));
}

}  // namespace rumitaku
