#pragma once
// Per-kind high-water marks of ids. A mark only rises; fresh ids are minted
// above it by whoever owns the allocator.

#include <algorithm>
#include <cstdint>
#include <string>

#include "doc/id.h"

namespace quernel::doc {

struct Allocator {
  std::uint32_t blocks = 0;
  std::uint32_t pins = 0;
  std::uint32_t routes = 0;
  std::uint32_t route_labels = 0;
  std::uint32_t texts = 0;
  std::uint32_t areas = 0;
  std::uint32_t images = 0;

  friend bool operator==(const Allocator&, const Allocator&) = default;

  // The mark of one kind.
  template <EntityKind K>
  std::uint32_t& mark() {
    return mark_of<K>(*this);
  }
  template <EntityKind K>
  std::uint32_t mark() const {
    return mark_of<K>(*this);
  }

  // Each mark becomes the larger of its own and the other's.
  void raise_to(const Allocator& other) {
    for_each_kind([&]<class K>() { mark<K>() = std::max(mark<K>(), other.mark<K>()); });
  }

  // Whether `count` more ids of the kind can be minted above the mark
  // without passing the top of 32 bits (where the next would be 0, the
  // root). A batch asks before it mints anything.
  template <EntityKind K>
  bool has_room(std::uint64_t count) const {
    return std::uint64_t{mark<K>()} + count <= UINT32_MAX;
  }

  // The mark of the id's kind rises to the id when the id is higher.
  template <EntityKind K>
  void raise(Id<K> id) {
    mark<K>() = std::max(mark<K>(), id.value);
  }

 private:
  template <EntityKind K, class Self>
  static auto& mark_of(Self& self) {
    return kind_member<K>(self, &Allocator::blocks, &Allocator::pins, &Allocator::routes, &Allocator::route_labels,
                          &Allocator::texts, &Allocator::areas, &Allocator::images);
  }
};

std::string debug_text(const Allocator& ids);

}  // namespace quernel::doc
