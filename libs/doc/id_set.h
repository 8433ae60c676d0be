#pragma once
// A set of ids of one kind, kept in ascending order, so that whoever lists
// its members gets them sorted without sorting.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "doc/id.h"

namespace quernel::doc {

template <EntityKind K>
class IdSet {
 public:
  using value_type = Id<K>;
  using const_iterator = typename std::vector<Id<K>>::const_iterator;

  // Adds the id; false when it was there already. Adding in ascending order
  // (as the index does) costs no search.
  bool insert(Id<K> id) {
    if (ids_.empty() || ids_.back() < id) {
      ids_.push_back(id);
      return true;
    }
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (at != ids_.end() && *at == id) return false;
    ids_.insert(at, id);
    return true;
  }

  bool erase(Id<K> id) {
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (at == ids_.end() || *at != id) return false;
    ids_.erase(at);
    return true;
  }

  bool contains(Id<K> id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }
  std::size_t size() const { return ids_.size(); }
  bool empty() const { return ids_.empty(); }
  const_iterator begin() const { return ids_.begin(); }
  const_iterator end() const { return ids_.end(); }
  // The members in ascending order.
  const std::vector<Id<K>>& ids() const { return ids_; }

  friend bool operator==(const IdSet&, const IdSet&) = default;

 private:
  std::vector<Id<K>> ids_;
};

}  // namespace quernel::doc
