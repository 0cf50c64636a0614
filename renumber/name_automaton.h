// Finding many names in one pass over a text (Aho-Corasick).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace rumitaku {

class NameAutomaton {
 public:
  using Node = std::uint32_t;
  static constexpr Node kRoot = 0;
  static constexpr std::uint32_t kNoName = UINT32_MAX;

  // Equal names share one node; empty names get none (their node is kRoot).
  explicit NameAutomaton(const std::vector<std::u16string_view>& names);

  // The state after reading c in state: the longest suffix of the text read
  // so far that is a prefix of some name.
  Node next(Node state, char16_t c) const;

  Node nodeOfName(std::size_t index) const { return nodeOfName_[index]; }
  // The index of the first name that ends at node, or kNoName.
  std::uint32_t nameAt(Node node) const { return nameAt_[node]; }
  Node fail(Node node) const { return fail_[node]; }
  Node parent(Node node) const { return parent_[node]; }
  std::size_t nodeCount() const { return parent_.size(); }
  // Every node, parents before children and failure targets before the nodes
  // that fail to them (by increasing depth); kRoot first.
  const std::vector<Node>& byDepth() const { return byDepth_; }

  // True when a name stands inside a different name: as a prefix, a suffix
  // or anywhere between. Then a state may end more than one name at once.
  bool hasNameInsideName() const { return nameInsideName_; }

 private:
  Node child(Node node, char16_t c) const;
  Node addChild(Node node, char16_t c);
  void linkFailures();

  std::vector<Node> rootChild_;  // by character; kRoot when there is none
  // Open addressing: key (node << 16 | c) + 1, 0 when free.
  std::vector<std::uint64_t> edgeKey_;
  std::vector<Node> edgeChild_;
  int edgeBits_ = 0;

  std::vector<Node> parent_;
  std::vector<char16_t> label_;
  std::vector<std::uint32_t> depth_;
  std::vector<std::uint32_t> nameAt_;
  std::vector<Node> fail_;
  std::vector<Node> byDepth_;
  std::vector<Node> nodeOfName_;
  bool nameInsideName_ = false;
};

}  // namespace rumitaku
