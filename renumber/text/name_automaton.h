// Finding many names in one pass over a text (Aho-Corasick).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace rumitaku {

// Nodes are numbered breadth first: a parent and a failure target always
// have smaller numbers than the node, and the children of a node are
// consecutive numbers in the order of their characters.
class NameAutomaton {
 public:
  using Node = std::uint32_t;
  static constexpr Node kRoot = 0;
  static constexpr std::uint32_t kNoName = UINT32_MAX;

  // Equal names share one node; empty names get none (their node is kRoot).
  explicit NameAutomaton(const std::vector<std::u16string_view>& names);

  // The state after reading c in state: the longest suffix of the text read
  // so far that is a prefix of some name.
  Node next(Node state, char16_t c) const {
    if (state != kRoot) return nextBelowRoot(state, c);
    return startsName(c) ? rootChild_[c] : kRoot;
  }

  // Most characters start no name; their bit is in a table small enough to stay cached.
  bool startsName(char16_t c) const { return (startsName_[c >> 6] >> (c & 63)) & 1; }

  // Calls visit(index, state) for every character of text after which the
  // state is not kRoot, in text order.
  template <class Visit>
  void forEachState(std::u16string_view text, Visit visit) const {
    const char16_t* const data = text.data();
    const std::size_t size = text.size();
    const std::uint64_t* const starts = startsName_.data();
    Node state = kRoot;
    for (std::size_t i = 0; i < size; ++i) {
      if (state == kRoot) {
        // The common case: a tight loop over characters that start no name.
        while (i < size && !((starts[data[i] >> 6] >> (data[i] & 63)) & 1)) ++i;
        if (i == size) return;
        state = rootChild_[data[i]];
      } else {
        state = nextBelowRoot(state, data[i]);
        if (state == kRoot) continue;
      }
      visit(i, state);
    }
  }

  Node nodeOfName(std::size_t index) const { return nodeOfName_[index]; }
  // The index of the first name that ends at node, or kNoName.
  std::uint32_t nameAt(Node node) const { return nameAt_[node]; }
  Node fail(Node node) const { return fail_[node]; }
  Node parent(Node node) const { return parent_[node]; }
  std::size_t nodeCount() const { return parent_.size(); }

  // True when a name stands inside a different name: as a prefix, a suffix
  // or anywhere between. Then a state may end more than one name at once.
  bool hasNameInsideName() const { return nameInsideName_; }

 private:
  Node nextBelowRoot(Node state, char16_t c) const;
  Node child(Node node, char16_t c) const;
  void linkFailures();

  std::vector<std::uint64_t> startsName_;  // one bit per character
  std::vector<Node> rootChild_;            // by character; kRoot when there is none
  std::vector<Node> firstChild_;           // children of v: firstChild_[v] .. firstChild_[v + 1]
  std::vector<char16_t> label_;            // the character on the edge into the node
  std::vector<Node> parent_;
  std::vector<std::uint32_t> nameAt_;
  std::vector<Node> fail_;
  std::vector<Node> nodeOfName_;
  bool nameInsideName_ = false;
};

}  // namespace rumitaku
