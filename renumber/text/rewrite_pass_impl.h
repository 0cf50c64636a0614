// The rewrite pass over any units (text_units.h): included where it is
// instantiated, for code page 932 bytes in renumber/bytes/, and for UTF-16
// text in tests/support/, whose tests hold it against replace-all.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "renumber/text/marker_pass.h"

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
namespace rumitaku::rewrite_pass {

using Index = std::uint32_t;
inline constexpr Index kNone = UINT32_MAX;
inline constexpr Index kLong =
    UINT32_MAX;  // a gap too long to match, or one with no token after it
inline constexpr Index kJoinedLong = UINT32_MAX - 1;

// The marker occurrences of the marked text ("tokens") in its order: each at
// a position, either still to be inserted before text[at] (the gap after it
// starts at at) or one the text holds at at (held; the gap starts after it).
// Inserted ones come before the character they precede, and the text's own
// occurrences are those no insertion splits (an inserted marker cannot be
// part of another occurrence).
struct Tokens {
  std::vector<Index> at;
  std::vector<bool> held;

  std::size_t size() const { return at.size(); }
};

template <class Units>
Tokens findTokens(const BasicMarkedText<Units>& marked) {
  using View = typename Units::View;
  const View text = marked.text;
  if (text.size() >= kNone) throw std::length_error("text too long");
  Tokens tokens;
  tokens.at.reserve(marked.markersAt.size() + marked.markersBefore);
  tokens.held.reserve(marked.markersAt.size() + marked.markersBefore);
  auto add = [&](std::size_t at, bool held) {
    tokens.at.push_back(static_cast<Index>(at));
    tokens.held.push_back(held);
  };
  const View marker = Units::marker();
  auto point = marked.markersAt.begin();
  const auto points = marked.markersAt.end();
  const std::size_t none = View::npos;
  // The text's own markers from from on: as the marker pass found them, or
  // searched for. They never overlap.
  auto known = marked.textMarkers.begin();
  auto nextMarker = [&](std::size_t from) {
    if (marked.markerFree) return none;
    if (!marked.textMarkersKnown) return Units::find(text, marker, from);
    while (known != marked.textMarkers.end() && *known < from) ++known;
    return known != marked.textMarkers.end() ? std::size_t{*known} : none;
  };
  for (std::size_t at = nextMarker(0); at != none; at = nextMarker(at + marker.size())) {
    for (; point != points && *point <= at; ++point) add(*point, false);
    if (point != points && *point < at + marker.size()) continue;
    add(at, true);
  }
  for (; point != points; ++point) add(*point, false);
  if (tokens.size() >= kNone) throw std::length_error("too many markers");
  return tokens;
}

// The pieces of every name, one after another: name a's are
// pieces[first[a] .. first[a + 1]).
template <class Units>
struct Pieces {
  std::vector<typename Units::View> pieces;
  std::vector<Index> first;
};

template <class Units>
Pieces<Units> piecesOf(const std::vector<typename Units::View>& names) {
  const typename Units::View marker = Units::marker();
  Pieces<Units> result;
  result.pieces.reserve(names.size());
  result.first.reserve(names.size() + 1);
  for (const typename Units::View name : names) {
    result.first.push_back(static_cast<Index>(result.pieces.size()));
    std::size_t from = 0;
    for (std::size_t at = Units::find(name, marker, 0); at != Units::View::npos;
         at = Units::find(name, marker, from)) {
      result.pieces.push_back(name.substr(from, at - from));
      from = at + marker.size();
    }
    result.pieces.push_back(name.substr(from));
  }
  result.first.push_back(static_cast<Index>(result.pieces.size()));
  return result;
}

template <class View>
std::uint64_t hashOf(View text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const auto c : text) {
    hash = (hash ^ static_cast<std::make_unsigned_t<decltype(c)>>(c)) * 0x100000001b3ull;
  }
  // The multiplications carry upwards only; the table is indexed by the low bits.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  return hash ^ (hash >> 33);
}

// The distinct first pieces, each with the number of its bucket: open
// addressing, a table twice as large as the pieces at least.
template <class View>
class FirstPieces {
 public:
  void reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < count * 2) size *= 2;
    slots_.assign(size, {0, kNone});
  }

  // The bucket of piece, made when adding is set; kNone when there is none.
  Index find(View piece, bool adding) {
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
  std::vector<View> keys_;
};

// A gap by the token on its left, in a bucket's list; stale once the gap changed.
struct Candidate {
  Index token;
  Index version;
  Index next;
};

template <class Units>
class TokenRow {
 public:
  using View = typename Units::View;

  // The old name and the new identifier of each assignment, in order. Only
  // the text of marked is kept (and must outlive the row); its markers and
  // opens are spent, to keep the memory at the row's own.
  TokenRow(BasicMarkedText<Units>& marked, const std::vector<View>& names,
           const std::vector<View>& ids)
      : text_(marked.text),
        names_(names),
        ids_(ids),
        tokens_(findTokens(marked)),
        pieces_(piecesOf<Units>(names)) {
    std::vector<std::uint32_t>().swap(marked.markersAt);
    std::vector<std::uint32_t>().swap(marked.textMarkers);
    marked.textMarkersKnown = false;
    // What only the search needs is made once the opens are spent: the two
    // never take memory at the same time.
    const std::size_t count = tokens_.size();
    owned_.assign(count, kNone);
    prepareBuckets();
    pool_.reserve(count);
    indexAll(marked.opens);
    std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(marked.opens);
    next_.resize(count);
    prev_.resize(count);
    version_.assign(count, 0);
    replacementLast_.assign(count, kNone);
    for (std::size_t k = 0; k < count; ++k) {
      next_[k] = k + 1 < count ? static_cast<Index>(k + 1) : kNone;
      prev_[k] = k > 0 ? static_cast<Index>(k - 1) : kNone;
    }
  }

  // Returns how many occurrences it replaced; where firstStarts is given, puts
  // there where the first keep of them start in the text.
  std::size_t replaceAllOf(std::size_t assignment, std::size_t* firstStarts = nullptr,
                           std::size_t keep = 0) {
    const Index bucket = bucketOf_[assignment];
    candidates_.clear();
    for (Index c = head_[bucket]; c != kNone; c = pool_[c].next) {
      if (version_[pool_[c].token] == pool_[c].version) candidates_.push_back(c);
    }
    head_[bucket] = kNone;
    // A list holds its gaps from the last down, unless some were filed again.
    auto byToken = [&](Index a, Index b) { return pool_[a].token < pool_[b].token; };
    if (std::is_sorted(candidates_.rbegin(), candidates_.rend(), byToken)) {
      std::reverse(candidates_.begin(), candidates_.end());
    } else {
      std::sort(candidates_.begin(), candidates_.end(), byToken);
    }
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
    if (firstStarts != nullptr) {
      for (std::size_t t = 0; t < taken_.size() && t < keep; ++t) {
        firstStarts[t] = tokens_.at[taken_[t].first];
      }
    }
    joined_.clear();
    for (const auto& [first, last] : taken_) {
      // A consumed token starts no later replacement: one entry per token.
      replacementLast_[first] = last;
      replacementOf_[first] = static_cast<Index>(assignment);
      const Index left = join(first, last, ids_[assignment]);
      if (left != kNone) joined_.emplace_back(left, version_[left]);
    }
    for (const auto& [token, version] : joined_) {
      if (version_[token] == version) index(token);
    }
    return taken_.size();
  }

  // What the output is made of, in order: the text up to a token, then the
  // identifier of the outermost replacement from it or an inserted marker
  // that no replacement removed.
  template <class Visit>
  void forEachPiece(Visit visit) const {
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
      if (replacementLast_[k] != kNone) {
        visit(tokens_.at[k], gapStart(replacementLast_[k]), ids_[replacementOf_[k]]);
        k = replacementLast_[k];
      } else if (!tokens_.held[k]) {
        visit(tokens_.at[k], tokens_.at[k], Units::marker());
      }
    }
  }

  // Frees what only the replacements need, once they are all made; what
  // forEachPiece and remainingMarkers read stays.
  void dropSearch() {
    auto drop = [](auto& container) { std::decay_t<decltype(container)>().swap(container); };
    drop(next_);
    drop(prev_);
    drop(owned_);
    drop(version_);
    drop(ownedText_);
    drop(head_);
    drop(pool_);
    drop(candidates_);
    drop(taken_);
    drop(joined_);
  }

  // The markers the output holds: tokens that no replacement removed.
  std::size_t remainingMarkers() const {
    std::size_t count = 0;
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
      if (replacementLast_[k] != kNone) {
        k = replacementLast_[k];
      } else {
        ++count;
      }
    }
    return count;
  }

 private:
  std::size_t gapStart(Index token) const {
    return tokens_.at[token] + (tokens_.held[token] ? Units::marker().size() : 0);
  }

  // The length of the gap after the token up to the next one, or kLong where
  // it is longer than any piece: no name then matches it, and no join with
  // it is short enough to be kept. A gap never joined ends at the token after
  // it in the text.
  Index length(Index token) const {
    const Index owned = owned_[token];
    if (owned == kJoinedLong) return kLong;
    if (owned != kNone) return static_cast<Index>(ownedText_[owned].size());
    if (std::size_t{token} + 1 == tokens_.size()) return kLong;
    const std::size_t length = tokens_.at[token + 1] - gapStart(token);
    return length <= longestPiece_ ? static_cast<Index>(length) : kLong;
  }

  View content(Index token) const {
    const Index owned = owned_[token];
    if (owned != kNone && owned != kJoinedLong) return ownedText_[owned];
    return text_.substr(gapStart(token), length(token));
  }

  void prepareBuckets() {
    pieceLengths_.assign(1, false);
    firstPieces_.reserve(names_.size());
    bucketOf_.reserve(names_.size());
    for (std::size_t a = 0; a < names_.size(); ++a) {
      for (Index p = pieces_.first[a]; p < pieces_.first[a + 1]; ++p) {
        longestPiece_ = std::max(longestPiece_, pieces_.pieces[p].size());
      }
      const View first = pieces_.pieces[pieces_.first[a]];
      if (first.size() >= pieceLengths_.size()) pieceLengths_.resize(first.size() + 1, false);
      pieceLengths_[first.size()] = true;
      bucketOf_.push_back(firstPieces_.find(first, true));
    }
    head_.assign(firstPieces_.size(), kNone);
  }

  // Files every gap, each bucket's side by side in pool_, so that a list is
  // read in the order of memory (from its last token down, as if filed one
  // by one). Where the marker pass wrapped an occurrence of a name with no
  // marker character and the gap from there is as long as the name, the gap
  // is that occurrence, so its bucket is known without a look-up.
  void indexAll(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& opens) {
    // Each gap's bucket, held where the replacements are noted later: no
    // token has one before the row is built.
    std::vector<Index>& bucketOfGap = replacementOf_;
    bucketOfGap.assign(tokens_.size(), kNone);
    auto open = opens.begin();
    for (Index k = 0; k + 1 < tokens_.size(); ++k) {
      const Index at = tokens_.at[k];
      const bool held = tokens_.held[k];
      while (open != opens.end() && open->first < gapStart(k)) ++open;
      bool known = false;
      const Index gap = length(k);
      for (auto o = open; !held && o != opens.end() && o->first == at; ++o) {
        if (names_[o->second].size() == gap && gap > 0) {
          bucketOfGap[k] = bucketOf_[o->second];
          known = true;
          break;
        }
      }
      if (!known) bucketOfGap[k] = bucketOfContent(k);
    }
    std::vector<Index> next(head_.size() + 1, 0);  // where each bucket's next gap goes
    for (const Index bucket : bucketOfGap) {
      if (bucket != kNone) ++next[bucket + 1];
    }
    for (std::size_t b = 1; b < next.size(); ++b) next[b] += next[b - 1];
    pool_.resize(next.back());
    for (Index k = 0; k < bucketOfGap.size(); ++k) {
      const Index bucket = bucketOfGap[k];
      if (bucket == kNone) continue;
      const Index at = next[bucket]++;
      pool_[at] = {k, 0, head_[bucket]};  // every version is 0 before the first join
      head_[bucket] = at;
    }
  }

  // The bucket of the gap after token by its content, or kNone when no name
  // starts with it.
  Index bucketOfContent(Index token) {
    const Index gap = length(token);
    if (gap >= pieceLengths_.size() || !pieceLengths_[gap]) return kNone;
    return firstPieces_.find(content(token), false);
  }

  // Files the gap after token under its content when some name starts with it.
  void index(Index token) {
    const Index bucket = bucketOfContent(token);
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
      const View piece = pieces_.pieces[p];
      if (p > pieces_.first[assignment] &&
          (length(token) != piece.size() || content(token) != piece)) {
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
  Index join(Index first, Index last, View id) {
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
    const Index leftLength = length(left);
    const Index lastLength = length(last);
    const bool tooLong = right == kNone || leftLength == kLong || lastLength == kLong;
    const std::size_t size = tooLong ? kLong : std::size_t{leftLength} + id.size() + lastLength;
    if (size <= longestPiece_) {
      typename Units::String joined(content(left));
      joined += id;
      joined += content(last);
      owned_[left] = static_cast<Index>(ownedText_.size());
      ownedText_.push_back(std::move(joined));
    } else {
      owned_[left] = kJoinedLong;
    }
    return left;
  }

  View text_;
  const std::vector<View>& names_;
  const std::vector<View>& ids_;
  Tokens tokens_;
  Pieces<Units> pieces_;
  std::vector<Index> next_;
  std::vector<Index> prev_;
  // The gap's text in ownedText_ once it was joined, kJoinedLong where the
  // join was longer than any piece, kNone before.
  std::vector<Index> owned_;
  std::vector<Index> version_;
  std::vector<Index> replacementLast_;  // of the replacement that removed the token first
  std::vector<Index> replacementOf_;
  std::deque<typename Units::String> ownedText_;
  FirstPieces<View> firstPieces_;
  std::vector<bool> pieceLengths_;  // the lengths of first pieces
  std::vector<Index> bucketOf_;
  std::vector<Index> head_;  // each bucket's list of candidates in pool_
  std::vector<Candidate> pool_;
  std::vector<Index> candidates_;
  std::vector<std::pair<Index, Index>> taken_;
  std::vector<std::pair<Index, Index>> joined_;
  std::size_t longestPiece_ = 0;
};

}  // namespace rumitaku::rewrite_pass
