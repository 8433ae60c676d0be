#pragma once
// The router a solve lays its wires on. A solve lays a few wires of a
// scope: on a big sheet each leg is searched on a window of the lattice
// around it, which answers as the whole would; a small sheet's whole
// lattice (the thread's, rebuilt in the memory of the last) costs less.

#include <optional>
#include <utility>

#include "editor/widget/wires/kept_router.h"
#include "router/builder.h"
#include "router/point.h"
#include "router/window_router.h"

namespace quernel::editor::widget {

class SolveRouter {
 public:
  SolveRouter() = default;
  SolveRouter(const SolveRouter&) = delete;
  SolveRouter& operator=(const SolveRouter&) = delete;
  ~SolveRouter() { reset(); }

  // Builds the router over the thread's spare builder, once `fill` has
  // filled it, in place of the one built before.
  template <class Fill>
  void build(Fill&& fill) {
    reset();
    router::RouterNGBuilder& inputs = KeptRouter::spare_inputs();
    std::forward<Fill>(fill)(inputs);
    if (inputs.blocks.size() >= router::WINDOWS_FROM_BLOCKS) {
      windows_.emplace(std::move(inputs));
    } else {
      kept_.emplace(std::move(inputs));
    }
  }

  bool built() const { return windows_ || kept_; }
  // Whether the point is a node of the lattice.
  bool is_node(router::Point p) { return kept_ ? (*kept_)->lattice().node_of(p).has_value() : windows_->is_node(p); }
  // Whether the lattice is past its node budget, where every leg takes the
  // search's fallback.
  bool over_budget() { return kept_ ? (*kept_)->lattice().over_budget : windows_->over_budget(); }

  // Calls `f` with the router, whichever kind it is.
  template <class F>
  decltype(auto) visit(F&& f) {
    return kept_ ? std::forward<F>(f)(**kept_) : std::forward<F>(f)(*windows_);
  }

 private:
  // The window router hands its lists back to the thread's builder, to be
  // filled again in their memory.
  void reset() {
    if (windows_) std::move(*windows_).return_inputs(KeptRouter::spare_inputs());
    windows_.reset();
    kept_.reset();
  }

  std::optional<router::WindowRouter> windows_;
  std::optional<KeptRouter> kept_;
};

}  // namespace quernel::editor::widget
