#include "editor/widget/wires/kept_router.h"

#include <utility>

namespace quernel::editor::widget {

namespace {

struct ThreadRouter {
  std::optional<router::ClosedRouter> router;
  bool held = false;
  router::RouterNGBuilder inputs;
};

ThreadRouter& thread_router() {
  thread_local ThreadRouter kept;
  return kept;
}

}  // namespace

router::RouterNGBuilder& KeptRouter::spare_inputs() { return thread_router().inputs; }

void KeptRouter::drop_kept() {
  ThreadRouter& kept = thread_router();
  if (kept.held) return;
  kept.router.reset();
  kept.inputs = router::RouterNGBuilder{};
}

KeptRouter::KeptRouter(router::RouterNGBuilder&& inputs) {
  ThreadRouter& kept = thread_router();
  if (kept.held) {
    router_ = &own_.emplace(std::move(inputs).build_closed());
    return;
  }
  kept.held = true;
  if (kept.router) {
    std::move(inputs).rebuild_closed(*kept.router);
  } else {
    kept.router.emplace(std::move(inputs).build_closed());
  }
  router_ = &*kept.router;
}

KeptRouter::~KeptRouter() {
  if (!own_) thread_router().held = false;
}

}  // namespace quernel::editor::widget
