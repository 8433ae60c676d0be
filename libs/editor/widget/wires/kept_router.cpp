#include "editor/widget/wires/kept_router.h"

#include <utility>

#include "base/thread_kept.h"
#include "router/window_router.h"

namespace quernel::editor::widget {

namespace {

// The thread's whole lattice, shared with the window routers' (which take
// it the same way): whoever builds one takes it out and puts it back.
std::optional<router::ClosedRouter>* thread_router() { return base::thread_kept<std::optional<router::ClosedRouter>>(); }

router::RouterNGBuilder& thread_inputs() {
  thread_local router::RouterNGBuilder inputs;
  return inputs;
}

}  // namespace

router::RouterNGBuilder& KeptRouter::spare_inputs() { return thread_inputs(); }

void KeptRouter::drop_kept() {
  if (std::optional<router::ClosedRouter>* kept = thread_router()) kept->reset();
  thread_inputs() = router::RouterNGBuilder{};
}

KeptRouter::KeptRouter(router::RouterNGBuilder&& inputs) {
  std::optional<router::ClosedRouter>* kept = thread_router();
  if (kept != nullptr && *kept) {
    router_.emplace(std::move(**kept));
    kept->reset();
    std::move(inputs).rebuild_closed(*router_);
  } else {
    router_.emplace(std::move(inputs).build_closed());
  }
}

KeptRouter::~KeptRouter() {
  if (std::optional<router::ClosedRouter>* kept = thread_router(); kept != nullptr && router_) {
    router::keep_idle(*router_);
    *kept = std::move(router_);
  }
}

}  // namespace quernel::editor::widget
