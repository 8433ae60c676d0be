#pragma once
// What a sink of events and spans implements, and how it is installed.
//
// A subscriber installed for the current thread (`ScopedSubscriber`) takes
// precedence over the process-wide one (`set_global_subscriber`). With
// neither installed, emitting is one thread-local load, one atomic load and
// a branch.

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "trace/field.h"
#include "trace/level.h"

namespace quernel::trace {

struct Event {
  Level level;
  std::string_view target;
  std::string_view message;
  std::span<const Field> fields;
  std::uint64_t span;  // the innermost open span of this thread, 0 for none
};

struct SpanInfo {
  std::uint64_t id;      // unique in the process, never 0
  std::uint64_t parent;  // the span it opened in, 0 for none
  Level level;
  std::string_view target;
  std::string_view name;
  std::span<const Field> fields;  // empty when the span closes
};

class Subscriber {
 public:
  virtual ~Subscriber() = default;
  // Asked before anything costly is prepared; the default takes everything.
  virtual bool enabled(Level, std::string_view /*target*/) const { return true; }
  virtual void on_event(const Event& event) = 0;
  virtual void on_enter(const SpanInfo& span) = 0;
  virtual void on_exit(const SpanInfo& span) = 0;
};

namespace detail {
extern thread_local constinit Subscriber* thread_subscriber;
extern constinit std::atomic<Subscriber*> global_subscriber;
}  // namespace detail

// The subscriber events of this thread go to, or null.
inline Subscriber* current_subscriber() noexcept {
  if (Subscriber* s = detail::thread_subscriber) return s;
  return detail::global_subscriber.load(std::memory_order_acquire);
}

// Installs the process-wide subscriber (null removes it). It must stay alive
// while any thread may emit and must accept calls from several threads.
void set_global_subscriber(Subscriber* subscriber) noexcept;

// Routes this thread's events to `subscriber` until destroyed, then restores
// whatever was installed for the thread before.
class ScopedSubscriber {
 public:
  explicit ScopedSubscriber(Subscriber& subscriber) noexcept;
  ~ScopedSubscriber();
  ScopedSubscriber(const ScopedSubscriber&) = delete;
  ScopedSubscriber& operator=(const ScopedSubscriber&) = delete;

 private:
  Subscriber* previous_;
};

}  // namespace quernel::trace
