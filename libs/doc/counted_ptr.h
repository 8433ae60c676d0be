#pragma once
// A pointer to an object that keeps its own count of holders (a mutable
// atomic member `refs`, 1 when the object is made): one allocation per
// object, no control block. The last holder to let go deletes it.

#include <atomic>
#include <cstddef>
#include <utility>

namespace quernel::doc {

template <class T>
class CountedPtr {
 public:
  CountedPtr() = default;
  CountedPtr(std::nullptr_t) {}
  // Takes over the one reference a new object starts with.
  static CountedPtr adopt(T* object) {
    CountedPtr p;
    p.object_ = object;
    return p;
  }
  CountedPtr(const CountedPtr& other) : object_(other.object_) {
    if (object_) object_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  CountedPtr(CountedPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  CountedPtr& operator=(CountedPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~CountedPtr() {
    if (object_ && object_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete object_;
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const CountedPtr& a, const CountedPtr& b) { return a.object_ == b.object_; }

  // Whether this is the object's only holder, so that writing it shows in
  // no other. The acquire load pairs with the release of every other
  // holder's drop: what they read happens before what this one writes.
  bool sole() const { return object_ != nullptr && object_->refs.load(std::memory_order_acquire) == 1; }

 private:
  T* object_ = nullptr;
};

}  // namespace quernel::doc
