#pragma once
// A visitor made of lambdas, one per alternative.

namespace quernel::doc {

template <class... Fns>
struct Overloaded : Fns... {
  using Fns::operator()...;
};
template <class... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

}  // namespace quernel::doc
