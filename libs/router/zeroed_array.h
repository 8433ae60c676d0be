#pragma once
// A fixed-size array of plain records that starts with every byte zero,
// taken from the allocator as zeroed memory: the fresh pages of a large one
// are mapped only where they are first touched, so an array sized to a
// whole lattice costs what its users reach, not a clearing of all of it.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace quernel::router {

template <class T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "records that all-zero bytes make and bytes copy");

 public:
  ZeroedArray() = default;
  // `size` records, each all zero bytes.
  explicit ZeroedArray(std::size_t size) : size_(size) {
    if (size == 0) return;
    if (size > (SIZE_MAX - alignof(T)) / sizeof(T)) throw std::bad_alloc();
    // calloc aligns for the fundamental types only: room to align further.
    raw_.reset(std::calloc(size * sizeof(T) + alignof(T), 1));
    if (!raw_) throw std::bad_alloc();
    void* at = raw_.get();
    std::size_t room = size * sizeof(T) + alignof(T);
    data_ = static_cast<T*>(std::align(alignof(T), size * sizeof(T), at, room));
  }
  ZeroedArray(const ZeroedArray& other) : ZeroedArray(other.size_) {
    if (size_ != 0) std::memcpy(data_, other.data_, size_ * sizeof(T));
  }
  ZeroedArray(ZeroedArray&& other) noexcept { swap(other); }
  ZeroedArray& operator=(ZeroedArray other) noexcept {
    swap(other);
    return *this;
  }
  ~ZeroedArray() = default;

  void swap(ZeroedArray& other) noexcept {
    std::swap(raw_, other.raw_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }

 private:
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<void, Free> raw_;
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace quernel::router
