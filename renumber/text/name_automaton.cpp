#include "renumber/text/name_automaton.h"

#include <algorithm>
#include <numeric>

namespace rumitaku {
namespace {

// The trie as built from the sorted names: nodes in depth-first order, the
// children of each node linked in the order of their characters.
struct DepthFirstTrie {
  std::vector<std::uint32_t> firstChild{NameAutomaton::kNoName};
  std::vector<std::uint32_t> nextSibling{NameAutomaton::kNoName};
  std::vector<std::uint32_t> lastChild{NameAutomaton::kNoName};
  std::vector<char16_t> label{0};
  std::vector<std::uint32_t> nodeOfName;

  std::uint32_t addChild(std::uint32_t node, char16_t c) {
    const auto created = static_cast<std::uint32_t>(label.size());
    firstChild.push_back(NameAutomaton::kNoName);
    nextSibling.push_back(NameAutomaton::kNoName);
    lastChild.push_back(NameAutomaton::kNoName);
    label.push_back(c);
    if (lastChild[node] == NameAutomaton::kNoName) {
      firstChild[node] = created;
    } else {
      nextSibling[lastChild[node]] = created;
    }
    lastChild[node] = created;
    return created;
  }
};

// Sorts order[lo, hi) by the names from character depth on, all equal before
// it (multikey quicksort): shared prefixes are not compared again and again.
void sortNames(const std::vector<std::u16string_view>& names, std::vector<std::uint32_t>& order,
               std::size_t lo, std::size_t hi, std::size_t depth) {
  // 0 past the end, so that a name sorts before its continuations.
  auto key = [&](std::uint32_t name) -> std::uint32_t {
    return depth < names[name].size() ? names[name][depth] + 1u : 0u;
  };
  while (hi - lo > 1) {
    const std::uint32_t pivot = key(order[lo + (hi - lo) / 2]);
    std::size_t less = lo;
    std::size_t more = hi;
    for (std::size_t i = lo; i < more;) {
      const std::uint32_t k = key(order[i]);
      if (k < pivot) {
        std::swap(order[i++], order[less++]);
      } else if (k > pivot) {
        std::swap(order[i], order[--more]);
      } else {
        ++i;
      }
    }
    sortNames(names, order, lo, less, depth);
    sortNames(names, order, more, hi, depth);
    if (pivot == 0) return;  // the equal ones are equal names
    lo = less;
    hi = more;
    ++depth;
  }
}

DepthFirstTrie buildTrie(const std::vector<std::u16string_view>& names) {
  std::vector<std::uint32_t> order(names.size());
  std::iota(order.begin(), order.end(), 0u);
  sortNames(names, order, 0, order.size(), 0);
  DepthFirstTrie trie;
  trie.nodeOfName.assign(names.size(), NameAutomaton::kRoot);
  std::vector<std::uint32_t> path{NameAutomaton::kRoot};  // the nodes of the previous name
  std::u16string_view previous;
  for (std::uint32_t index : order) {
    const std::u16string_view name = names[index];
    std::size_t shared = 0;
    while (shared < name.size() && shared < previous.size() && name[shared] == previous[shared]) {
      ++shared;
    }
    path.resize(shared + 1);
    for (std::size_t i = shared; i < name.size(); ++i) {
      path.push_back(trie.addChild(path.back(), name[i]));
    }
    trie.nodeOfName[index] = path[name.size()];
    previous = name;
  }
  return trie;
}

}  // namespace

NameAutomaton::NameAutomaton(const std::vector<std::u16string_view>& names)
    : startsName_(0x10000 / 64, 0), rootChild_(0x10000, kRoot) {
  const DepthFirstTrie trie = buildTrie(names);
  const std::size_t count = trie.label.size();
  // Renumber breadth first, children in the order of their characters.
  std::vector<Node> renumbered(count, kRoot);
  std::vector<std::uint32_t> byNewNumber{0};
  byNewNumber.reserve(count);
  parent_.assign(count, kRoot);
  label_.assign(count, 0);
  firstChild_.assign(count + 1, 0);
  for (Node node = 0; node < count; ++node) {
    firstChild_[node] = static_cast<Node>(byNewNumber.size());
    for (std::uint32_t c = trie.firstChild[byNewNumber[node]]; c != kNoName;
         c = trie.nextSibling[c]) {
      const auto created = static_cast<Node>(byNewNumber.size());
      renumbered[c] = created;
      byNewNumber.push_back(c);
      parent_[created] = node;
      label_[created] = trie.label[c];
      if (node == kRoot) {
        const char16_t first = trie.label[c];
        rootChild_[first] = created;
        startsName_[first >> 6] |= std::uint64_t{1} << (first & 63);
      }
    }
  }
  firstChild_[count] = static_cast<Node>(count);

  nameAt_.assign(count, kNoName);
  nodeOfName_.resize(names.size());
  for (std::size_t index = 0; index < names.size(); ++index) {
    const Node node = renumbered[trie.nodeOfName[index]];
    nodeOfName_[index] = node;
    if (node != kRoot && nameAt_[node] == kNoName)
      nameAt_[node] = static_cast<std::uint32_t>(index);
  }
  for (Node node = 1; node < count; ++node) {
    // A name that is a proper prefix of another.
    if (nameAt_[node] != kNoName && firstChild_[node] != firstChild_[node + 1]) {
      nameInsideName_ = true;
    }
  }
  linkFailures();
}

NameAutomaton::Node NameAutomaton::child(Node node, char16_t c) const {
  const char16_t* const first = label_.data() + firstChild_[node];
  const char16_t* const last = label_.data() + firstChild_[node + 1];
  // Most nodes have one child or a handful; a linear look stays in one cache line.
  if (last - first <= 8) {
    for (const char16_t* at = first; at != last; ++at) {
      if (*at == c) return static_cast<Node>(at - label_.data());
    }
    return kRoot;
  }
  const char16_t* const at = std::lower_bound(first, last, c);
  return at != last && *at == c ? static_cast<Node>(at - label_.data()) : kRoot;
}

NameAutomaton::Node NameAutomaton::nextBelowRoot(Node state, char16_t c) const {
  while (state != kRoot) {
    const Node found = child(state, c);
    if (found != kRoot) return found;
    state = fail_[state];
  }
  return next(kRoot, c);
}

void NameAutomaton::linkFailures() {
  const std::size_t count = parent_.size();
  fail_.assign(count, kRoot);
  // Whether the node itself or one of its suffixes that are nodes is a name.
  std::vector<bool> endsName(count, false);
  for (Node node = 1; node < count; ++node) {
    const Node up = parent_[node];
    const Node f = up == kRoot ? kRoot : next(fail_[up], label_[node]);
    fail_[node] = f;
    // A name that is a proper suffix of this node stands inside another name.
    if (endsName[f]) nameInsideName_ = true;
    endsName[node] = nameAt_[node] != kNoName || endsName[f];
  }
}

}  // namespace rumitaku
