#pragma once
// An ordered map whose copies share their structure.
//
// Copying the map copies one pointer; changing a copy rebuilds only the path
// from the root to the changed entry (a logarithmic number of nodes) and
// leaves every other copy as it was. This is what lets a document hand its
// record maps to the next document value without copying them: a fold of a
// few op-codes costs a few paths, not the size of the document.
//
// The tree is weight-balanced (the sizes of two siblings stay within a
// factor of three), so lookups and changes are O(log n) and the depth stays
// below ~2.1 log2(n). Nodes are immutable once built, and each carries its
// own reference count: a node is one allocation of its own size, which is
// what a document of a million entries is mostly made of.

#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "doc/counted_ptr.h"

namespace quernel::doc {

template <class K, class V, class Less = std::less<K>>
class PersistentMap {
  struct Node;

  // A counted reference to a node, the count kept in the node.
  using NodePtr = CountedPtr<const Node>;

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PersistentMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;

    reference operator*() const { return path_.back()->entry; }
    pointer operator->() const { return &path_.back()->entry; }
    const_iterator& operator++() {
      const Node* done = path_.back();
      path_.pop_back();
      descend_left(done->right.get());
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      if (a.path_.empty() || b.path_.empty()) return a.path_.empty() == b.path_.empty();
      return a.path_.back() == b.path_.back();
    }

   private:
    friend class PersistentMap;
    explicit const_iterator(const Node* root) { descend_left(root); }
    void descend_left(const Node* node) {
      for (; node != nullptr; node = node->left.get()) path_.push_back(node);
    }
    // The nodes whose entries are still to come, the current one last.
    std::vector<const Node*> path_;
  };

  PersistentMap() = default;

  // From entries in strictly ascending key order, in linear time; entries
  // in any other order are inserted one by one (a later key wins).
  static PersistentMap from_sorted(std::vector<std::pair<K, V>> entries) {
    PersistentMap map;
    bool ascending = true;
    for (std::size_t i = 1; i < entries.size() && ascending; ++i)
      ascending = Less{}(entries[i - 1].first, entries[i].first);
    if (ascending) {
      map.root_ = build(entries.data(), entries.size());
    } else {
      for (auto& [key, value] : entries) map.set(std::move(key), std::move(value));
    }
    return map;
  }

  // Files entries whose keys ascend strictly, replacing the values under keys
  // the map holds already. A run that is long beside the map is merged with
  // the map's own order and built in linear time (the map then shares no
  // node with its earlier copies); a short one is filed entry by entry.
  void set_ascending(std::vector<std::pair<K, V>> entries) {
    bool ascending = true;
    for (std::size_t i = 1; i < entries.size() && ascending; ++i)
      ascending = Less{}(entries[i - 1].first, entries[i].first);
    if (!root_ && ascending) {
      root_ = build(entries.data(), entries.size());
      return;
    }
    std::size_t depth = 1;
    for (std::size_t n = size(); n > 1; n >>= 1) ++depth;
    if (!ascending || entries.size() * depth < size()) {
      for (auto& [key, value] : entries) set(std::move(key), std::move(value));
      return;
    }
    std::vector<std::pair<K, V>> merged;
    merged.reserve(size() + entries.size());
    auto held = begin();
    for (auto& entry : entries) {
      for (; held != end() && Less{}(held->first, entry.first); ++held) merged.emplace_back(held->first, held->second);
      if (held != end() && !Less{}(entry.first, held->first)) ++held;
      merged.push_back(std::move(entry));
    }
    for (; held != end(); ++held) merged.emplace_back(held->first, held->second);
    root_ = build(merged.data(), merged.size());
  }

  std::size_t size() const { return size_of(root_); }
  bool empty() const { return root_ == nullptr; }

  // The value under the key, or null.
  const V* get(const K& key) const {
    const Node* node = root_.get();
    while (node != nullptr) {
      if (Less{}(key, node->entry.first)) node = node->left.get();
      else if (Less{}(node->entry.first, key)) node = node->right.get();
      else return &node->entry.second;
    }
    return nullptr;
  }
  bool contains(const K& key) const { return get(key) != nullptr; }

  // The entries with the lowest and the highest key, or null when empty.
  const value_type* first() const {
    const Node* node = root_.get();
    if (node == nullptr) return nullptr;
    while (node->left) node = node->left.get();
    return &node->entry;
  }
  const value_type* last() const {
    const Node* node = root_.get();
    if (node == nullptr) return nullptr;
    while (node->right) node = node->right.get();
    return &node->entry;
  }

  // Inserts the entry or replaces the value under the key.
  void set(K key, V value) { root_ = insert(root_, key, value); }

  // Removes the entry under the key; false when there was none.
  bool erase(const K& key) {
    bool found = false;
    NodePtr next = remove(root_, key, found);
    if (found) root_ = std::move(next);
    return found;
  }

  // Whether keys ascend, sizes add up and siblings are balanced (for tests).
  bool well_formed() const { return well_formed(root_.get(), nullptr, nullptr); }

  const_iterator begin() const { return const_iterator(root_.get()); }
  const_iterator end() const { return const_iterator(); }

  // Same keys in the same order, values matched by `same`.
  template <class Same>
  bool equal(const PersistentMap& other, Same same) const {
    if (root_ == other.root_) return true;
    if (size() != other.size()) return false;
    for (auto a = begin(), b = other.begin(); a != end(); ++a, ++b) {
      if (Less{}(a->first, b->first) || Less{}(b->first, a->first)) return false;
      if (!same(a->second, b->second)) return false;
    }
    return true;
  }

  // Calls changed(key, before, after) in ascending key order for each key
  // whose entry differs between this map (before) and `after`: a key held
  // by one map only gets null for the other, a key held by both gets both
  // values unless `same` says they match. Subtrees the two maps share are
  // skipped without a look inside, so a copy changed in k places costs
  // about k paths, not the size of the maps.
  template <class Same, class Changed>
  void diff(const PersistentMap& after, Same same, Changed changed) const {
    diff_while(after, same, [&](const K& key, const V* before, const V* now) {
      changed(key, before, now);
      return true;
    });
  }

  // The same, stopping at the first call of `changed` that answers false.
  template <class Same, class Changed>
  void diff_while(const PersistentMap& after, Same same, Changed changed) const {
    Frontier a(root_.get());
    Frontier b(after.root_.get());
    while (!a.done() || !b.done()) {
      if (b.done()) {
        if (!changed(a.entry().first, &a.entry().second, static_cast<const V*>(nullptr))) return;
        a.next();
      } else if (a.done()) {
        if (!changed(b.entry().first, static_cast<const V*>(nullptr), &b.entry().second)) return;
        b.next();
      } else if (a.whole() && b.whole()) {
        if (a.top() == b.top()) {
          a.skip();
          b.skip();
        } else if (a.top()->size > b.top()->size) {
          a.open();
        } else if (b.top()->size > a.top()->size) {
          b.open();
        } else {
          a.open();
          b.open();
        }
      } else if (a.whole()) {
        a.open();
      } else if (b.whole()) {
        b.open();
      } else if (Less{}(a.entry().first, b.entry().first)) {
        if (!changed(a.entry().first, &a.entry().second, static_cast<const V*>(nullptr))) return;
        a.next();
      } else if (Less{}(b.entry().first, a.entry().first)) {
        if (!changed(b.entry().first, static_cast<const V*>(nullptr), &b.entry().second)) return;
        b.next();
      } else {
        if (a.top() != b.top() && !same(a.entry().second, b.entry().second) &&
            !changed(a.entry().first, &a.entry().second, &b.entry().second))
          return;
        a.next();
        b.next();
      }
    }
  }

 private:
  struct Node {
    value_type entry;
    NodePtr left;
    NodePtr right;
    std::size_t size;
    mutable std::atomic<std::size_t> refs{1};
  };

  static constexpr std::size_t DELTA = 3;
  static constexpr std::size_t RATIO = 2;

  static std::size_t size_of(const NodePtr& node) { return node ? node->size : 0; }

  static NodePtr make(value_type entry, NodePtr left, NodePtr right) {
    const std::size_t size = size_of(left) + size_of(right) + 1;
    return NodePtr::adopt(new Node{std::move(entry), std::move(left), std::move(right), size});
  }

  // Rebuilds a node whose subtrees were balanced before one insertion or
  // removal below it.
  static NodePtr balance(const value_type& entry, NodePtr left, NodePtr right) {
    const std::size_t sl = size_of(left);
    const std::size_t sr = size_of(right);
    if (sl + sr <= 1) return make(entry, std::move(left), std::move(right));
    if (sr > DELTA * sl) return rotate_left(entry, std::move(left), right);
    if (sl > DELTA * sr) return rotate_right(entry, left, std::move(right));
    return make(entry, std::move(left), std::move(right));
  }

  static NodePtr rotate_left(const value_type& entry, NodePtr left, const NodePtr& right) {
    if (size_of(right->left) < RATIO * size_of(right->right))
      return make(right->entry, make(entry, std::move(left), right->left), right->right);
    const Node& inner = *right->left;
    return make(inner.entry, make(entry, std::move(left), inner.left), make(right->entry, inner.right, right->right));
  }

  static NodePtr rotate_right(const value_type& entry, const NodePtr& left, NodePtr right) {
    if (size_of(left->right) < RATIO * size_of(left->left))
      return make(left->entry, left->left, make(entry, left->right, std::move(right)));
    const Node& inner = *left->right;
    return make(inner.entry, make(left->entry, left->left, inner.left), make(entry, inner.right, std::move(right)));
  }

  static NodePtr insert(const NodePtr& node, K& key, V& value) {
    if (!node) return make(value_type(std::move(key), std::move(value)), nullptr, nullptr);
    if (Less{}(key, node->entry.first)) return balance(node->entry, insert(node->left, key, value), node->right);
    if (Less{}(node->entry.first, key)) return balance(node->entry, node->left, insert(node->right, key, value));
    return make(value_type(std::move(key), std::move(value)), node->left, node->right);
  }

  static NodePtr remove(const NodePtr& node, const K& key, bool& found) {
    if (!node) return node;
    if (Less{}(key, node->entry.first)) {
      NodePtr left = remove(node->left, key, found);
      return found ? balance(node->entry, std::move(left), node->right) : node;
    }
    if (Less{}(node->entry.first, key)) {
      NodePtr right = remove(node->right, key, found);
      return found ? balance(node->entry, node->left, std::move(right)) : node;
    }
    found = true;
    return glue(node->left, node->right);
  }

  // Joins two balanced siblings whose parent entry was removed.
  static NodePtr glue(const NodePtr& left, const NodePtr& right) {
    if (!left) return right;
    if (!right) return left;
    if (left->size > right->size) {
      const Node* max = left.get();
      while (max->right) max = max->right.get();
      return balance(max->entry, remove_max(left), right);
    }
    const Node* min = right.get();
    while (min->left) min = min->left.get();
    return balance(min->entry, left, remove_min(right));
  }

  static NodePtr remove_min(const NodePtr& node) {
    if (!node->left) return node->right;
    return balance(node->entry, remove_min(node->left), node->right);
  }

  static NodePtr remove_max(const NodePtr& node) {
    if (!node->right) return node->left;
    return balance(node->entry, node->left, remove_max(node->right));
  }

  static NodePtr build(std::pair<K, V>* entries, std::size_t count) {
    if (count == 0) return nullptr;
    const std::size_t mid = count / 2;
    NodePtr left = build(entries, mid);
    NodePtr right = build(entries + mid + 1, count - mid - 1);
    return make(value_type(std::move(entries[mid].first), std::move(entries[mid].second)), std::move(left),
                std::move(right));
  }

  static bool well_formed(const Node* node, const K* low, const K* high) {
    if (node == nullptr) return true;
    const K& key = node->entry.first;
    if ((low && !Less{}(*low, key)) || (high && !Less{}(key, *high))) return false;
    const std::size_t sl = size_of(node->left);
    const std::size_t sr = size_of(node->right);
    if (node->size != sl + sr + 1) return false;
    if (sl + sr > 1 && (sl > DELTA * sr || sr > DELTA * sl)) return false;
    return well_formed(node->left.get(), low, &key) && well_formed(node->right.get(), &key, high);
  }

  // What is still to come of a map in key order, the next item last: whole
  // subtrees not yet looked into and single entries whose left side is done.
  class Frontier {
   public:
    explicit Frontier(const Node* root) { push(root, true); }
    bool done() const { return items_.empty(); }
    const Node* top() const { return items_.back().node; }
    bool whole() const { return items_.back().whole; }
    // The next entry, opening subtrees down to it.
    const value_type& entry() {
      while (whole()) open();
      return top()->entry;
    }
    void next() {
      while (whole()) open();
      items_.pop_back();
    }
    void skip() { items_.pop_back(); }
    // Replaces the whole subtree on top by its left side, its own entry and
    // its right side.
    void open() {
      const Node* node = top();
      items_.pop_back();
      push(node->right.get(), true);
      push(node, false);
      push(node->left.get(), true);
    }

   private:
    struct Item {
      const Node* node;
      bool whole;
    };
    void push(const Node* node, bool whole) {
      if (node != nullptr) items_.push_back({node, whole});
    }
    std::vector<Item> items_;
  };

  NodePtr root_;
};

}  // namespace quernel::doc
