#include "renumber/text/rewrite_pass.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "renumber/text/assign.h"
#include "renumber/text/text_search.h"

// Why the rewrite can work on the markers alone. The marker's three
// characters differ, so two of its occurrences never overlap, and an
// identifier holds none of them, so a replacement neither makes nor breaks an
// occurrence outside what it replaces. The text is thus a row of marker
// occurrences ("tokens") with gaps between them that hold no whole marker,
// and each replacement removes tokens and joins gaps. A name splits at its
// markers into pieces p0 .. pr; kMarker + name + kMarker then occurs exactly
// where r + 2 consecutive tokens enclose gaps equal to p0 .. pr, since inside
// that stretch the markers of the text are those of the pattern. Two such
// occurrences overlap exactly when they share a token, so replace-all's
// left-to-right choice is: in token order, each candidate whose first token
// lies after the last token taken. Only gaps no longer than the longest piece
// can ever match; those are kept by content in buckets, one per first piece.
namespace rumitaku {
namespace {

using Index = std::uint32_t;
constexpr Index kNone = UINT32_MAX;
constexpr Index kLong = UINT32_MAX;  // a gap too long to match, or one with no token after it

// A marker occurrence of the marked text: one still to be inserted before
// text[at] (then gapStart == at), or one the text holds at at.
struct Token {
  std::size_t at;
  std::size_t gapStart;  // where the gap after it starts in the text
};

// The tokens in the order of the marked text: inserted ones before the
// character they precede, and the text's own occurrences that no insertion
// splits (an inserted marker cannot be part of another occurrence).
std::vector<Token> findTokens(const MarkedText& marked) {
  std::vector<Token> tokens;
  tokens.reserve(marked.markersAt.size());
  const std::u16string_view text = marked.text;
  auto point = marked.markersAt.begin();
  const auto points = marked.markersAt.end();
  const std::size_t none = std::u16string_view::npos;
  for (std::size_t at = marked.markerFree ? none : findText(text, kMarker); at != none;
       at = findText(text, kMarker, at + kMarker.size())) {
    for (; point != points && *point <= at; ++point) tokens.push_back({*point, *point});
    if (point != points && *point < at + kMarker.size()) continue;
    tokens.push_back({at, at + kMarker.size()});
  }
  for (; point != points; ++point) tokens.push_back({*point, *point});
  if (tokens.size() >= kNone) throw std::length_error("too many markers");
  return tokens;
}

// The pieces of every name, one after another: name a's are
// pieces[first[a] .. first[a + 1]).
struct Pieces {
  std::vector<std::u16string_view> pieces;
  std::vector<Index> first;
};

Pieces piecesOf(const std::vector<IdAssignment>& plan) {
  Pieces result;
  result.pieces.reserve(plan.size());
  result.first.reserve(plan.size() + 1);
  for (const IdAssignment& assignment : plan) {
    result.first.push_back(static_cast<Index>(result.pieces.size()));
    const std::u16string_view name = assignment.oldName;
    std::size_t from = 0;
    for (std::size_t at = name.find(kMarker); at != std::u16string_view::npos;
         at = name.find(kMarker, from)) {
      result.pieces.push_back(name.substr(from, at - from));
      from = at + kMarker.size();
    }
    result.pieces.push_back(name.substr(from));
  }
  result.first.push_back(static_cast<Index>(result.pieces.size()));
  return result;
}

std::uint64_t hashOf(std::u16string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char16_t c : text) hash = (hash ^ c) * 0x100000001b3ull;
  // The multiplications carry upwards only; the table is indexed by the low bits.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  return hash ^ (hash >> 33);
}

// The distinct first pieces, each with the number of its bucket: open
// addressing, a table twice as large as the pieces at least.
class FirstPieces {
 public:
  void reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < count * 2) size *= 2;
    slots_.assign(size, {0, kNone});
  }

  // The bucket of piece, made when adding is set; kNone when there is none.
  Index find(std::u16string_view piece, bool adding) {
    const std::uint64_t hash = hashOf(piece);
    for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.bucket == kNone) {
        if (!adding) return kNone;
        slot = {hash, static_cast<Index>(keys_.size())};
        keys_.push_back(piece);
        return slot.bucket;
      }
      if (slot.hash == hash && keys_[slot.bucket] == piece) return slot.bucket;
    }
  }

  std::size_t size() const { return keys_.size(); }

 private:
  struct Slot {
    std::uint64_t hash;
    Index bucket;
  };
  std::vector<Slot> slots_;
  std::vector<std::u16string_view> keys_;
};

// A gap by the token on its left, in a bucket's list; stale once the gap changed.
struct Candidate {
  Index token;
  Index version;
  Index next;
};

class TokenRow {
 public:
  TokenRow(const MarkedText& marked, const std::vector<IdAssignment>& plan)
      : text_(marked.text), plan_(plan), tokens_(findTokens(marked)), pieces_(piecesOf(plan)) {
    const std::size_t count = tokens_.size();
    next_.resize(count);
    prev_.resize(count);
    length_.resize(count);
    owned_.assign(count, kNone);
    version_.assign(count, 0);
    replacementLast_.assign(count, kNone);
    replacementOf_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
      next_[k] = k + 1 < count ? static_cast<Index>(k + 1) : kNone;
      prev_[k] = k > 0 ? static_cast<Index>(k - 1) : kNone;
      length_[k] = k + 1 < count ? clamped(tokens_[k + 1].at - tokens_[k].gapStart) : kLong;
    }
    prepareBuckets();
    indexAll(marked.opens);
  }

  void replaceAllOf(std::size_t assignment) {
    const Index bucket = bucketOf_[assignment];
    candidates_.clear();
    for (Index c = head_[bucket]; c != kNone; c = pool_[c].next) {
      if (version_[pool_[c].token] == pool_[c].version) candidates_.push_back(c);
    }
    head_[bucket] = kNone;
    std::sort(candidates_.begin(), candidates_.end(),
              [&](Index a, Index b) { return pool_[a].token < pool_[b].token; });
    taken_.clear();
    for (Index c : candidates_) {
      const Index first = pool_[c].token;
      if (!taken_.empty() && first <= taken_.back().second) continue;
      const Index last = matchFrom(first, assignment);
      if (last == kNone) {
        pool_[c].next = head_[bucket];
        head_[bucket] = c;
      } else {
        taken_.emplace_back(first, last);
      }
    }
    joined_.clear();
    for (const auto& [first, last] : taken_) {
      // A consumed token starts no later replacement: one entry per token.
      replacementLast_[first] = last;
      replacementOf_[first] = static_cast<Index>(assignment);
      const Index left = join(first, last, plan_[assignment].newId);
      if (left != kNone) joined_.emplace_back(left, version_[left]);
    }
    for (const auto& [token, version] : joined_) {
      if (version_[token] == version) index(token);
    }
  }

  // What the output is made of, in order: the text up to a token, then the
  // identifier of the outermost replacement from it or an inserted marker
  // that no replacement removed.
  template <class Visit>
  void forEachPiece(Visit visit) const {
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
      if (replacementLast_[k] != kNone) {
        visit(tokens_[k].at, tokens_[replacementLast_[k]].gapStart,
              std::u16string_view(plan_[replacementOf_[k]].newId));
        k = replacementLast_[k];
      } else if (tokens_[k].gapStart == tokens_[k].at) {
        visit(tokens_[k].at, tokens_[k].at, kMarker);
      }
    }
  }

 private:
  static Index clamped(std::size_t length) {
    return length < kLong ? static_cast<Index>(length) : kLong;
  }

  std::u16string_view content(Index token) const {
    if (owned_[token] != kNone) return ownedText_[owned_[token]];
    return text_.substr(tokens_[token].gapStart, length_[token]);
  }

  void prepareBuckets() {
    pieceLengths_.assign(1, false);
    firstPieces_.reserve(plan_.size());
    bucketOf_.reserve(plan_.size());
    for (std::size_t a = 0; a < plan_.size(); ++a) {
      for (Index p = pieces_.first[a]; p < pieces_.first[a + 1]; ++p) {
        longestPiece_ = std::max(longestPiece_, pieces_.pieces[p].size());
      }
      const std::u16string_view first = pieces_.pieces[pieces_.first[a]];
      if (first.size() >= pieceLengths_.size()) pieceLengths_.resize(first.size() + 1, false);
      pieceLengths_[first.size()] = true;
      bucketOf_.push_back(firstPieces_.find(first, true));
    }
    head_.assign(firstPieces_.size(), kNone);
  }

  // Files every gap. Where the marker pass wrapped an occurrence of a name
  // with no marker character and the gap from there is as long as the name,
  // the gap is that occurrence, so its bucket is known without a look-up.
  void indexAll(const std::vector<std::pair<std::size_t, std::uint32_t>>& opens) {
    auto open = opens.begin();
    for (Index k = 0; k + 1 < tokens_.size(); ++k) {
      const Token& token = tokens_[k];
      while (open != opens.end() && open->first < token.gapStart) ++open;
      bool known = false;
      for (auto o = open; token.at == token.gapStart && o != opens.end() && o->first == token.at;
           ++o) {
        if (plan_[o->second].oldName.size() == length_[k] && length_[k] > 0) {
          pool_.push_back({k, version_[k], head_[bucketOf_[o->second]]});
          head_[bucketOf_[o->second]] = static_cast<Index>(pool_.size() - 1);
          known = true;
          break;
        }
      }
      if (!known) index(k);
    }
  }

  // Files the gap after token under its content when some name starts with it.
  void index(Index token) {
    const Index length = length_[token];
    if (length >= pieceLengths_.size() || !pieceLengths_[length]) return;
    const Index bucket = firstPieces_.find(content(token), false);
    if (bucket == kNone) return;
    pool_.push_back({token, version_[token], head_[bucket]});
    head_[bucket] = static_cast<Index>(pool_.size() - 1);
  }

  // The last token of the occurrence of the assignment's wrapped name whose
  // first token is first, or kNone; the first gap is known to equal the
  // first piece.
  Index matchFrom(Index first, std::size_t assignment) const {
    Index token = first;
    for (Index p = pieces_.first[assignment]; p < pieces_.first[assignment + 1]; ++p) {
      const std::u16string_view piece = pieces_.pieces[p];
      if (p > pieces_.first[assignment] &&
          (length_[token] != piece.size() || content(token) != piece)) {
        return kNone;
      }
      token = next_[token];
      if (token == kNone) return kNone;
    }
    return token;
  }

  // Removes tokens first .. last with the gaps between them, joining the gap
  // before first, id and the gap after last into one. Returns the token
  // before first, or kNone.
  Index join(Index first, Index last, std::u16string_view id) {
    const Index left = prev_[first];
    const Index right = next_[last];
    for (Index token = first;; token = next_[token]) {
      ++version_[token];
      if (token == last) break;
    }
    if (right != kNone) prev_[right] = left;
    if (left == kNone) return kNone;
    next_[left] = right;
    ++version_[left];
    const bool tooLong = right == kNone || length_[left] == kLong || length_[last] == kLong;
    const std::size_t size =
        tooLong ? kLong : std::size_t{length_[left]} + id.size() + length_[last];
    if (size <= longestPiece_) {
      std::u16string joined(content(left));
      joined += id;
      joined += content(last);
      owned_[left] = static_cast<Index>(ownedText_.size());
      ownedText_.push_back(std::move(joined));
    } else {
      owned_[left] = kNone;
    }
    length_[left] = clamped(size);
    return left;
  }

  std::u16string_view text_;
  const std::vector<IdAssignment>& plan_;
  std::vector<Token> tokens_;
  Pieces pieces_;
  std::vector<Index> next_;
  std::vector<Index> prev_;
  std::vector<Index> length_;  // of the gap after the token, up to the next token
  std::vector<Index> owned_;   // the gap's text in ownedText_, once it was joined
  std::vector<Index> version_;
  std::vector<Index> replacementLast_;  // of the replacement that removed the token first
  std::vector<Index> replacementOf_;
  std::deque<std::u16string> ownedText_;
  FirstPieces firstPieces_;
  std::vector<bool> pieceLengths_;  // the lengths of first pieces
  std::vector<Index> bucketOf_;
  std::vector<Index> head_;  // each bucket's list of candidates in pool_
  std::vector<Candidate> pool_;
  std::vector<Index> candidates_;
  std::vector<std::pair<Index, Index>> taken_;
  std::vector<std::pair<Index, Index>> joined_;
  std::size_t longestPiece_ = 0;
};

// The output is written over the text when it never gets ahead of the
// reading; fresh memory costs more than the copying.
ScenarioText assemble(ScenarioText text, const TokenRow& row) {
  using Traits = std::char_traits<char16_t>;
  bool inPlace = true;
  std::size_t written = 0;
  std::size_t read = 0;
  row.forEachPiece([&](std::size_t copyTo, std::size_t resumeAt, std::u16string_view piece) {
    written += copyTo - read + piece.size();
    read = resumeAt;
    inPlace = inPlace && written <= read;
  });
  const std::size_t size = written + (text.size() - read);
  ScenarioText fresh;
  if (!inPlace) fresh.resize(size);
  char16_t* const out = inPlace ? text.data() : fresh.data();
  written = 0;
  read = 0;
  row.forEachPiece([&](std::size_t copyTo, std::size_t resumeAt, std::u16string_view piece) {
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

ScenarioText rewriteWrapped(MarkedText marked, const std::vector<IdAssignment>& plan) {
  TokenRow row(marked, plan);
  for (std::size_t a = 0; a < plan.size(); ++a) row.replaceAllOf(a);
  return assemble(std::move(marked.text), row);
}

}  // namespace rumitaku
