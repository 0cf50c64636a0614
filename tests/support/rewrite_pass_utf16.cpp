/*
 * Replaces each assignment's wrapped name in plan order on a token row, then builds the text from
 * the row's pieces in two walks: the first measures the result and picks the buffer, the second
 * writes it.
 */
#include "tests/support/rewrite_pass_utf16.h"

#include <string>
#include <string_view>

#include "renumber/text/rewrite_pass_impl.h"

namespace rumitaku {
namespace {

// The output is written over the text when it never gets ahead of the
// reading; fresh memory costs more than the copying.
ScenarioText assemble(ScenarioText text, const rewrite_pass::TokenRow<Utf16Units>& row) {
  using Traits = std::char_traits<char16_t>;
  bool inPlace = true;
  std::size_t written = 0;
  std::size_t read = 0;
  row.forEachPiece([&](std::size_t copyTo, std::size_t resumeAt, std::u16string_view piece) {
    written += copyTo - read + piece.size();
    read = resumeAt;
    // One piece that ends past the reading rules out the text's own buffer: from the start, copyTo
    // 4, resumeAt 7 and a piece of 5 units give written 9 > 7, while 3 units give 7 and fit.
    inPlace = inPlace && written <= read;
  });
  const std::size_t size = written + (text.size() - read);
  ScenarioText fresh;
  if (!inPlace) fresh.resize(size);
  char16_t* const out = inPlace ? text.data() : fresh.data();
  written = 0;
  read = 0;
  row.forEachPiece([&](std::size_t copyTo, std::size_t resumeAt, std::u16string_view piece) {
    // In place, source and destination can overlap, which move allows and copy does not.
    Traits::move(out + written, text.data() + read, copyTo - read);
    written += copyTo - read;
    Traits::copy(out + written, piece.data(), piece.size());
    written += piece.size();
    read = resumeAt;
  });
  Traits::move(out + written, text.data() + read, text.size() - read);
  if (!inPlace) return fresh;
  text.resize(size);
  return text;
}

}  // namespace

ScenarioText rewriteWrapped(MarkedText marked, const std::vector<IdAssignment>& plan,
                            std::vector<std::size_t>* places) {
  std::vector<std::u16string_view> names;
  std::vector<std::u16string_view> ids;
  names.reserve(plan.size());
  ids.reserve(plan.size());
  for (const IdAssignment& assignment : plan) {
    names.emplace_back(assignment.oldName);
    ids.emplace_back(assignment.newId);
  }
  rewrite_pass::TokenRow<Utf16Units> row(marked, names, ids);
  for (std::size_t a = 0; a < plan.size(); ++a) {
    const std::size_t replaced = row.replaceAllOf(a);
    // Counts are appended in plan order; what places already holds stays.
    if (places != nullptr) places->push_back(replaced);
  }
  return assemble(ScenarioText(marked.text), row);
}

}  // namespace rumitaku
