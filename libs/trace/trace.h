#pragma once
// Structured events and spans.
//
//   trace::event(Level::Debug, "edit", "declined", {{"edit", name}});
//   trace::Span span(Level::Info, "quernel_router", "router_rebuild");
//
// Targets, messages, span names and field names are borrowed: pass literals
// or texts that outlive the call (for spans, the span). When a message or a
// field is costly to prepare, ask `enabled` first.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "trace/field.h"
#include "trace/level.h"
#include "trace/subscriber.h"

namespace quernel::trace {

namespace detail {
void emit(Subscriber& subscriber, Level level, std::string_view target, std::string_view message,
          std::initializer_list<Field> fields);
}  // namespace detail

inline bool enabled(Level level, std::string_view target) {
  Subscriber* s = current_subscriber();
  return s != nullptr && s->enabled(level, target);
}

inline void event(Level level, std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) {
  if (Subscriber* s = current_subscriber()) detail::emit(*s, level, target, message, fields);
}

// Opens a span on construction and closes it on destruction; events and spans
// of this thread in between nest inside it. A span opened while no
// subscriber takes it stays inert.
class Span {
 public:
  Span(Level level, std::string_view target, std::string_view name,
       std::initializer_list<Field> fields = {});
  ~Span();
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;

 private:
  Subscriber* subscriber_ = nullptr;
  std::uint64_t id_ = 0;
  std::uint64_t parent_ = 0;
  Level level_;
  std::string_view target_;
  std::string_view name_;
};

}  // namespace quernel::trace
