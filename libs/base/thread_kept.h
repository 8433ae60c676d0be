#pragma once
// Memory a thread keeps from one call to the next, so that the next call
// need not allocate and first touch it again: one value of each type per
// thread, made on first use.

namespace quernel::base {

// The thread's value of type T; null once the thread has destroyed it at
// its exit, so that a destructor running after that (one held by a static)
// frees its own memory instead of handing it to a value already gone.
template <class T>
T* thread_kept() {
  thread_local constinit bool gone = false;
  if (gone) return nullptr;
  struct Kept {
    T value{};
    ~Kept() { gone = true; }
  };
  thread_local Kept kept;
  return &kept.value;
}

}  // namespace quernel::base
