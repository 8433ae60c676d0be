#pragma once
// The thread's router for whole-scope solves (a commit's re-solve, the
// wires a refresh routes, a preview frame, the whole lattice a window
// router builds): rebuilt in place for each solve, it answers as a fresh
// build does and spares allocating and first touching a whole lattice every
// time. A solve that starts while another holds it builds a router of its
// own.

#include <optional>

#include "router/builder.h"
#include "router/closed_router.h"

namespace quernel::editor::widget {

class KeptRouter {
 public:
  explicit KeptRouter(router::RouterNGBuilder&& inputs);
  // The thread's builder to fill for the next solve: building leaves it the
  // lists of the build before, emptied, whose memory it fills again.
  static router::RouterNGBuilder& spare_inputs();
  // Frees the thread's router and builder unless a solve holds them; the
  // next solve builds afresh. For a thread done with big sheets.
  static void drop_kept();
  ~KeptRouter();
  KeptRouter(const KeptRouter&) = delete;
  KeptRouter& operator=(const KeptRouter&) = delete;

  router::ClosedRouter& operator*() { return *router_; }
  router::ClosedRouter* operator->() { return &*router_; }

 private:
  std::optional<router::ClosedRouter> router_;  // the thread's, taken while held
};

}  // namespace quernel::editor::widget
