#pragma once
// A pointer to state a session keeps between calls and writes in place (a
// drag's frame base, the route tool's router): a copy of the session does
// not share it but starts without it, and makes its own when it first needs
// one. Copies of a session handed to other threads then write nothing in
// common. Moves carry it along.

#include <memory>
#include <utility>

namespace quernel::editor::presentation {

template <class T>
class Unshared : public std::shared_ptr<T> {
 public:
  Unshared() = default;
  Unshared(std::shared_ptr<T> kept) noexcept : std::shared_ptr<T>(std::move(kept)) {}  // NOLINT: converts
  Unshared(const Unshared&) noexcept : std::shared_ptr<T>() {}
  Unshared(Unshared&&) noexcept = default;
  Unshared& operator=(const Unshared& other) noexcept {
    if (this != &other) this->reset();
    return *this;
  }
  Unshared& operator=(Unshared&&) noexcept = default;
  Unshared& operator=(std::shared_ptr<T> kept) noexcept {
    std::shared_ptr<T>::operator=(std::move(kept));
    return *this;
  }
  ~Unshared() = default;
};

// A container of what a session keeps for speed alone (the lays of
// documents it left): a copy of the session starts with it empty rather than
// copying all it holds, and fills its own as it goes. Moves carry it along.
template <class Container>
class StartsEmpty : public Container {
 public:
  StartsEmpty() = default;
  StartsEmpty(const StartsEmpty&) : Container() {}
  StartsEmpty(StartsEmpty&&) noexcept = default;
  StartsEmpty& operator=(const StartsEmpty& other) {
    if (this != &other) this->clear();
    return *this;
  }
  StartsEmpty& operator=(StartsEmpty&&) noexcept = default;
  ~StartsEmpty() = default;
};

}  // namespace quernel::editor::presentation
