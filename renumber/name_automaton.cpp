/*
 * Builds a trie of the names, links each node to its longest proper suffix in the trie, and steps
 * through it one character at a time. The constructor inserts every name through child and
 * addChild and calls linkFailures last, because a link may lead into the branch of a later name.
 * Edges out of the root sit in a direct table over all char16_t values, the others in a hash
 * table. No edge leads back to the root, so kRoot can stand for a missing child.
 */
#include "renumber/name_automaton.h"

namespace rumitaku {
namespace {

constexpr std::uint64_t edgeKey(NameAutomaton::Node node, char16_t c) {
  return ((static_cast<std::uint64_t>(node) << 16) | c) + 1;
}

// The top bits of the product are the slot. A shift by 64 would be undefined, so bits must be at
// least 1; the constructor starts it at 4.
std::size_t slotOf(std::uint64_t key, int bits) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

}  // namespace

NameAutomaton::NameAutomaton(const std::vector<std::u16string_view>& names)
    : rootChild_(0x10000, kRoot) {
  std::size_t totalLength = 0;
  for (std::u16string_view name : names) totalLength += name.size();
  // At most one edge per character of the names; the table stays at most half full.
  edgeBits_ = 4;
  while ((std::size_t{1} << edgeBits_) < 2 * totalLength) ++edgeBits_;
  // Ten characters ask for 20 slots, so edgeBits_ stops at 5 and the table has 32. The free half
  // makes every probe end.
  edgeKey_.assign(std::size_t{1} << edgeBits_, 0);
  edgeChild_.assign(std::size_t{1} << edgeBits_, kRoot);

  parent_.push_back(kRoot);
  label_.push_back(0);
  depth_.push_back(0);
  nameAt_.push_back(kNoName);
  std::vector<bool> hasChild(1, false);
  nodeOfName_.reserve(names.size());
  for (std::size_t index = 0; index < names.size(); ++index) {
    Node node = kRoot;
    for (char16_t c : names[index]) {
      Node next = child(node, c);
      if (next == kRoot) {
        next = addChild(node, c);
        hasChild.push_back(false);
        hasChild[node] = true;
      }
      node = next;
    }
    nodeOfName_.push_back(node);
    // An empty name leaves node at kRoot and marks nothing; of equal names the first index stays.
    if (node != kRoot && nameAt_[node] == kNoName)
      nameAt_[node] = static_cast<std::uint32_t>(index);
  }
  for (Node node = 1; node < parent_.size(); ++node) {
    if (nameAt_[node] != kNoName && hasChild[node]) nameInsideName_ = true;  // a prefix
  }
  linkFailures();
}

NameAutomaton::Node NameAutomaton::child(Node node, char16_t c) const {
  if (node == kRoot) return rootChild_[c];
  const std::uint64_t key = edgeKey(node, c);
  const std::size_t mask = edgeKey_.size() - 1;
  for (std::size_t slot = slotOf(key, edgeBits_);; slot = (slot + 1) & mask) {
    if (edgeKey_[slot] == key) return edgeChild_[slot];
    if (edgeKey_[slot] == 0) return kRoot;
  }
}

// Call only after child has found no such edge: the key is not looked for again here.
NameAutomaton::Node NameAutomaton::addChild(Node node, char16_t c) {
  const auto created = static_cast<Node>(parent_.size());
  parent_.push_back(node);
  label_.push_back(c);
  depth_.push_back(depth_[node] + 1);
  nameAt_.push_back(kNoName);
  if (node == kRoot) {
    rootChild_[c] = created;
    return created;
  }
  const std::uint64_t key = edgeKey(node, c);
  const std::size_t mask = edgeKey_.size() - 1;
  std::size_t slot = slotOf(key, edgeBits_);
  while (edgeKey_[slot] != 0) slot = (slot + 1) & mask;
  edgeKey_[slot] = key;
  edgeChild_[slot] = created;
  return created;
}

NameAutomaton::Node NameAutomaton::next(Node state, char16_t c) const {
  while (state != kRoot) {
    const Node found = child(state, c);
    if (found != kRoot) return found;
    state = fail_[state];
  }
  return rootChild_[c];
}

void NameAutomaton::linkFailures() {
  const std::size_t count = parent_.size();
  // Counting sort by depth.
  std::uint32_t maxDepth = 0;
  for (std::uint32_t d : depth_) maxDepth = d > maxDepth ? d : maxDepth;
  std::vector<std::uint32_t> start(maxDepth + 2, 0);
  // Depths 0, 1, 1, 2 turn start into 0, 1, 3, 4 after the sums, so the nodes of depth 1 go to
  // places 1 and 2.
  for (std::uint32_t d : depth_) ++start[d + 1];
  for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
  byDepth_.assign(count, kRoot);
  for (Node node = 0; node < count; ++node) byDepth_[start[depth_[node]]++] = node;

  fail_.assign(count, kRoot);
  // Whether the node itself or one of its suffixes that are nodes is a name.
  std::vector<bool> endsName(count, false);
  for (Node node : byDepth_) {
    if (node == kRoot) continue;
    const Node up = parent_[node];
    // A child of the root must fail to the root, as next would return the node itself. With the
    // names ab and b, node ab fails to b.
    fail_[node] = up == kRoot ? kRoot : next(fail_[up], label_[node]);
    const Node f = fail_[node];
    // A name that is a proper suffix of this node stands inside another name.
    if (endsName[f]) nameInsideName_ = true;
    endsName[node] = nameAt_[node] != kNoName || endsName[f];
  }
}

}  // namespace rumitaku
