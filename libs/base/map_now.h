#pragma once
// An array about to be written whole (a list reserved to its exact size
// and then filled) faults its fresh pages in one at a time. On a virtual
// machine each such first touch traps to the host, several microseconds a
// page; mapping the range in one call costs about half.

#include <cstddef>

namespace quernel::base {

// Maps every whole page inside [data, data + bytes) now, for writing; a
// hint only, nothing where the platform cannot. The bytes stay as they
// are. Ask it only of bytes that are written right after: the pages it
// maps stay mapped whether or not they are used. A range whose first and
// last pages are mapped already is left as it is.
void map_now(void* data, std::size_t bytes);

// The same for the first `count` records of a vector's storage, reserved
// beforehand (its capacity at least `count`).
template <class Vector>
void map_now(Vector& v, std::size_t count) {
  if (count > v.capacity()) count = v.capacity();
  map_now(static_cast<void*>(v.data()), count * sizeof(*v.data()));
}

// Room for exactly `count` records, reserved and mapped now: for a list
// filled to that size right after.
template <class Vector>
void reserve_now(Vector& v, std::size_t count) {
  v.reserve(count);
  map_now(v, count);
}

}  // namespace quernel::base
