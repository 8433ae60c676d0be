/*
 * Holds the two subscriber slots that `current_subscriber` reads, one per thread and one for the
 * process, together with the thread's innermost open span id that events and spans pick up. A
 * `ScopedSubscriber` saves the thread slot, replaces it, and puts the saved value back when
 * destroyed. A span that its subscriber accepts takes a fresh id, becomes the thread's current
 * span and reports entry. When it is destroyed it makes its parent current again and reports exit.
 */
#include <atomic>

#include "trace/trace.h"

namespace quernel::trace {

namespace detail {
// constinit zero-initialises both slots before any dynamic initialisation, so emitting from a
// static constructor finds them null.
thread_local constinit Subscriber* thread_subscriber = nullptr;
constinit std::atomic<Subscriber*> global_subscriber{nullptr};
}  // namespace detail

namespace {
thread_local constinit std::uint64_t current_span = 0;
// Ids start at 1 so that 0 can mean no span; only uniqueness is needed, hence the relaxed
// increment.
constinit std::atomic<std::uint64_t> next_span_id{1};
}  // namespace

void set_global_subscriber(Subscriber* subscriber) noexcept {
  // Release pairs with the acquire load in `current_subscriber`, so a thread that sees the pointer
  // also sees the subscriber fully built.
  detail::global_subscriber.store(subscriber, std::memory_order_release);
}

ScopedSubscriber::ScopedSubscriber(Subscriber& subscriber) noexcept
    : previous_(detail::thread_subscriber) {
  detail::thread_subscriber = &subscriber;
}

ScopedSubscriber::~ScopedSubscriber() { detail::thread_subscriber = previous_; }

void detail::emit(Subscriber& subscriber, Level level, std::string_view target,
                  std::string_view message, std::initializer_list<Field> fields) {
  // The filter runs before the `Event` is built.
  if (!subscriber.enabled(level, target)) return;
  subscriber.on_event(Event{level, target, message, std::span(fields.begin(), fields.size()), current_span});
}

Span::Span(Level level, std::string_view target, std::string_view name,
           std::initializer_list<Field> fields)
    : level_(level), target_(target), name_(name) {
  Subscriber* s = current_subscriber();
  // An inert span leaves `subscriber_` null and `current_span` untouched, so events inside it
  // report the enclosing span and the destructor does nothing.
  if (s == nullptr || !s->enabled(level, target)) return;
  subscriber_ = s;
  id_ = next_span_id.fetch_add(1, std::memory_order_relaxed);
  parent_ = current_span;
  current_span = id_;
  subscriber_->on_enter(SpanInfo{id_, parent_, level_, target_, name_,
                                 std::span(fields.begin(), fields.size())});
}

Span::~Span() {
  if (subscriber_ == nullptr) return;
  // Restoring the parent relies on a thread's spans closing in reverse order of opening, as scoped
  // objects do.
  current_span = parent_;
  subscriber_->on_exit(SpanInfo{id_, parent_, level_, target_, name_, {}});
}

}  // namespace quernel::trace
