#include "renumber/text/rewrite_pass.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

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

constexpr std::size_t kNone = SIZE_MAX;
constexpr std::size_t kLong =
    SIZE_MAX / 4;  // a gap too long to match, or one with no token after it

std::vector<std::size_t> findTokens(std::u16string_view text) {
  std::vector<std::size_t> tokens;
  for (std::size_t at = findText(text, kMarker); at != std::u16string_view::npos;
       at = findText(text, kMarker, at + kMarker.size())) {
    tokens.push_back(at);
  }
  return tokens;
}

std::vector<std::u16string_view> piecesOf(std::u16string_view name) {
  std::vector<std::u16string_view> pieces;
  std::size_t from = 0;
  for (std::size_t at = name.find(kMarker); at != std::u16string_view::npos;
       at = name.find(kMarker, from)) {
    pieces.push_back(name.substr(from, at - from));
    from = at + kMarker.size();
  }
  pieces.push_back(name.substr(from));
  return pieces;
}

// A gap by the token on its left, as found in a bucket; stale once the gap changed.
struct Candidate {
  std::size_t token;
  std::uint32_t version;
};

// One replacement, by the text it covers; later ones may cover earlier ones.
struct Replacement {
  std::size_t start;
  std::size_t end;
  std::size_t assignment;
};

class TokenRow {
 public:
  TokenRow(std::u16string_view text, const std::vector<IdAssignment>& plan)
      : text_(text), plan_(plan), at_(findTokens(text)) {
    const std::size_t count = at_.size();
    next_.resize(count);
    prev_.resize(count);
    length_.resize(count);
    owned_.assign(count, kNone);
    version_.assign(count, 0);
    for (std::size_t k = 0; k < count; ++k) {
      next_[k] = k + 1 < count ? k + 1 : kNone;
      prev_[k] = k > 0 ? k - 1 : kNone;
      length_[k] = k + 1 < count ? at_[k + 1] - at_[k] - kMarker.size() : kLong;
    }
    preparePieces();
    for (std::size_t k = 0; k + 1 < count; ++k) index(k);
  }

  void replaceAllOf(std::size_t assignment) {
    const std::vector<std::u16string_view>& pieces = pieces_[assignment];
    std::vector<Candidate> candidates = std::move(buckets_[bucketOf_[assignment]]);
    buckets_[bucketOf_[assignment]].clear();
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.token < b.token; });
    std::vector<std::pair<std::size_t, std::size_t>> taken;  // first and last token
    for (const Candidate& candidate : candidates) {
      if (version_[candidate.token] != candidate.version) continue;
      if (!taken.empty() && candidate.token <= taken.back().second) continue;
      const std::size_t last = matchFrom(candidate.token, pieces);
      if (last == kNone) {
        buckets_[bucketOf_[assignment]].push_back(candidate);
      } else {
        taken.emplace_back(candidate.token, last);
      }
    }
    std::vector<Candidate> joined;
    for (const auto& [first, last] : taken) {
      replacements_.push_back({at_[first], at_[last] + kMarker.size(), assignment});
      const std::size_t left = join(first, last, plan_[assignment].newId);
      if (left != kNone) joined.push_back({left, version_[left]});
    }
    for (const Candidate& gap : joined) {
      if (version_[gap.token] == gap.version) index(gap.token);
    }
  }

  std::vector<Replacement>& replacements() { return replacements_; }

 private:
  std::u16string_view content(std::size_t token) const {
    if (owned_[token] != kNone) return ownedText_[owned_[token]];
    return text_.substr(at_[token] + kMarker.size(), length_[token]);
  }

  void preparePieces() {
    std::unordered_map<std::u16string_view, std::size_t> bucketByPiece;
    for (const IdAssignment& assignment : plan_) {
      pieces_.push_back(piecesOf(assignment.oldName));
      for (std::u16string_view piece : pieces_.back()) {
        longestPiece_ = std::max(longestPiece_, piece.size());
      }
      const auto [it, added] = bucketByPiece.try_emplace(pieces_.back().front(), buckets_.size());
      if (added) buckets_.emplace_back();
      bucketOf_.push_back(it->second);
      longestFirstPiece_ = std::max(longestFirstPiece_, pieces_.back().front().size());
    }
    firstPieces_ = std::move(bucketByPiece);
  }

  // Files the gap after token under its content when some name starts with it.
  void index(std::size_t token) {
    if (length_[token] > longestFirstPiece_) return;
    const auto found = firstPieces_.find(content(token));
    if (found != firstPieces_.end()) buckets_[found->second].push_back({token, version_[token]});
  }

  // The last token of the occurrence whose first token is first, or kNone.
  // The first gap is known to equal the first piece.
  std::size_t matchFrom(std::size_t first, const std::vector<std::u16string_view>& pieces) const {
    std::size_t token = first;
    for (std::size_t q = 0; q < pieces.size(); ++q) {
      if (q > 0 && (length_[token] != pieces[q].size() || content(token) != pieces[q])) {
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
  std::size_t join(std::size_t first, std::size_t last, std::u16string_view id) {
    const std::size_t left = prev_[first];
    const std::size_t right = next_[last];
    for (std::size_t token = first;; token = next_[token]) {
      ++version_[token];
      if (token == last) break;
    }
    if (right != kNone) prev_[right] = left;
    if (left == kNone) return kNone;
    next_[left] = right;
    ++version_[left];
    const std::size_t size = right == kNone || length_[left] >= kLong || length_[last] >= kLong
                                 ? kLong
                                 : length_[left] + id.size() + length_[last];
    if (size <= longestPiece_) {
      std::u16string joined(content(left));
      joined += id;
      joined += content(last);
      owned_[left] = ownedText_.size();
      ownedText_.push_back(std::move(joined));
    } else {
      owned_[left] = kNone;
    }
    length_[left] = size;
    return left;
  }

  std::u16string_view text_;
  const std::vector<IdAssignment>& plan_;
  std::vector<std::size_t> at_;  // where each token starts
  std::vector<std::size_t> next_;
  std::vector<std::size_t> prev_;
  std::vector<std::size_t> length_;  // of the gap after the token, up to the next token
  std::vector<std::size_t> owned_;   // the gap's text in ownedText_, when it was joined
  std::vector<std::uint32_t> version_;
  std::deque<std::u16string> ownedText_;
  std::vector<std::vector<std::u16string_view>> pieces_;
  std::vector<std::size_t> bucketOf_;
  std::unordered_map<std::u16string_view, std::size_t> firstPieces_;
  std::vector<std::vector<Candidate>> buckets_;
  std::vector<Replacement> replacements_;
  std::size_t longestPiece_ = 0;
  std::size_t longestFirstPiece_ = 0;
};

// The outermost replacements in text order: each later one that covers
// earlier ones swallows them with what they wrote.
std::vector<Replacement> outermost(std::vector<Replacement> all) {
  std::sort(all.begin(), all.end(), [](const Replacement& a, const Replacement& b) {
    return a.start != b.start ? a.start < b.start : a.end > b.end;
  });
  std::vector<Replacement> result;
  for (const Replacement& r : all) {
    if (result.empty() || r.start >= result.back().end) result.push_back(r);
  }
  return result;
}

}  // namespace

ScenarioText rewriteWrapped(ScenarioText text, const std::vector<IdAssignment>& plan) {
  std::vector<Replacement> replacements;
  {
    TokenRow row(text, plan);
    for (std::size_t a = 0; a < plan.size(); ++a) row.replaceAllOf(a);
    replacements = outermost(std::move(row.replacements()));
  }
  if (replacements.empty()) return text;
  ScenarioText result;
  std::size_t size = text.size();
  for (const Replacement& r : replacements)
    size = size - (r.end - r.start) + plan[r.assignment].newId.size();
  result.reserve(size);
  std::size_t done = 0;
  for (const Replacement& r : replacements) {
    result.append(text, done, r.start - done);
    result.append(plan[r.assignment].newId);
    done = r.end;
  }
  result.append(text, done);
  return result;
}

}  // namespace rumitaku
