/*
 * Tests the tracing front end, mostly through a `RecordingSubscriber`. The tests cover emitting
 * with no subscriber and allocating nothing, recording and rendering every value kind, span
 * nesting and the span each event reports, consulting a subscriber's level and target filter, and
 * a thread's scoped subscriber shadowing the global one without reaching other threads.
 * Replacements of the global operator new and delete count every allocation made in the program.
 */
#include "trace/trace.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "trace/recording_subscriber.h"

// Counts allocations of this test program, so that a test can show that
// emitting without a subscriber allocates nothing.
namespace {
// Relaxed ordering is enough, since only the total count is compared.
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// GCC, inlining these replacements, takes the free() of memory from the
// replaced operator new for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // A size of 0 is raised to 1, because malloc(0) may return null, which would otherwise be thrown
  // as bad_alloc.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Both delete forms call free, because all memory came from malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace quernel::trace {
namespace {

using Lines = std::vector<std::string>;

TEST(Trace, WithoutSubscriberNothingIsEmittedOrAllocated) {
  // The global slot must be empty here, and the last test below sets it back to null.
  ASSERT_EQ(current_subscriber(), nullptr);
  EXPECT_FALSE(enabled(Level::Error, "edit"));
  const std::string name = "a name long enough to live on the heap if it were copied";
  // The count is taken after `name` is built, so only the loop's allocations are measured.
  const std::uint64_t before = allocations.load();
  for (int i = 0; i < 100; ++i) {
    Span span(Level::Info, "quernel_router", "router_rebuild", {{"nodes", i}});
    event(Level::Error, "quernel_editor::gesture", "refused", {{"edit", name}, {"ok", false}});
  }
  // An unchanged count shows that the span and the event, with no subscriber, copied neither the
  // field names nor `name`.
  EXPECT_EQ(allocations.load(), before);
}

TEST(Trace, RecordsLevelTargetMessageAndFieldsOfEveryKind) {
  RecordingSubscriber rec;
  {
    ScopedSubscriber on(rec);
    const std::string ops = "block b7: created";
    event(Level::Debug, "edit", "authored", {{"edit", "move_shapes"}, {"ops", ops}});
    // The uint32_t 3 arrives as the int64 alternative, and the uint64_t maximum is clamped to the
    // int64 maximum, shown in the expected line as 9223372036854775807.
    event(Level::Warn, "quernel_editor::edit::clipboard", "pasted less",
          {{"pins", std::uint32_t{3}}, {"delta", -2}, {"ratio", 1.5}, {"done", true},
           {"huge", std::numeric_limits<std::uint64_t>::max()}});
    event(Level::Trace, "t", "no fields");
  }
  // The scope has ended and no global subscriber is set, so this event reaches no subscriber and
  // is absent from `rec`.
  event(Level::Error, "edit", "after the scope");

  EXPECT_EQ(rec.lines(),
            (Lines{"event DEBUG edit authored edit=\"move_shapes\" ops=\"block b7: created\"",
                   "event WARN quernel_editor::edit::clipboard pasted less pins=3 delta=-2 "
                   "ratio=1.5 done=true huge=9223372036854775807",
                   "event TRACE t no fields"}));
  const std::vector<Record> events = rec.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].level, Level::Debug);
  EXPECT_EQ(events[0].target, "edit");
  EXPECT_EQ(events[0].text, "authored");
  ASSERT_NE(events[0].field("edit"), nullptr);
  EXPECT_EQ(*events[0].field("edit"), OwnedValue(std::string("move_shapes")));
  EXPECT_EQ(events[0].field("absent"), nullptr);
  // A string literal stays a text, never a flag.
  EXPECT_TRUE(std::holds_alternative<std::string>(*events[0].field("ops")));
  EXPECT_EQ(*events[1].field("pins"), OwnedValue(std::int64_t{3}));
  EXPECT_EQ(*events[1].field("ratio"), OwnedValue(1.5));
  EXPECT_EQ(*events[1].field("done"), OwnedValue(true));
}

TEST(Trace, SpansNestAndEventsKnowTheirSpan) {
  RecordingSubscriber rec;
  {
    ScopedSubscriber on(rec);
    Span outer(Level::Info, "quernel_router", "router_rebuild");
    {
      Span inner(Level::Info, "quernel_router", "normalize", {{"h", 2}, {"v", 3}});
      event(Level::Debug, "quernel_router", "inside");
    }
    { Span next(Level::Info, "quernel_router", "intersections"); }
    event(Level::Debug, "quernel_router", "between");
  }
  EXPECT_EQ(rec.lines(), (Lines{
                             "enter INFO quernel_router router_rebuild",
                             "enter INFO quernel_router normalize h=2 v=3",
                             "event DEBUG quernel_router inside",
                             "exit INFO quernel_router normalize",
                             "enter INFO quernel_router intersections",
                             "exit INFO quernel_router intersections",
                             "event DEBUG quernel_router between",
                             "exit INFO quernel_router router_rebuild",
                         }));
  const std::vector<Record> r = rec.records();
  // An enter record's span is the span's own id, and an outer span has parent 0.
  const std::uint64_t outer = r[0].span;
  EXPECT_NE(outer, 0u);
  EXPECT_EQ(r[0].parent, 0u);
  EXPECT_EQ(r[1].parent, outer);
  // The event inside `inner` and the exit of `inner` both carry inner's id.
  EXPECT_EQ(r[2].span, r[1].span);
  EXPECT_EQ(r[3].span, r[1].span);
  EXPECT_EQ(r[4].parent, outer);
  // `next` draws a fresh id, even though `inner` had already closed.
  EXPECT_NE(r[4].span, r[1].span);
  // Once `next` closes, `outer` is current again.
  EXPECT_EQ(r[6].span, outer);
  EXPECT_EQ(r[7].span, outer);
}

// Takes only WARN and above, and only for one target.
class Picky final : public Subscriber {
 public:
  bool enabled(Level level, std::string_view target) const override {
    return level >= Level::Warn && target == "keep";
  }
  void on_event(const Event& e) override { inner.on_event(e); }
  void on_enter(const SpanInfo& s) override { inner.on_enter(s); }
  void on_exit(const SpanInfo& s) override { inner.on_exit(s); }
  RecordingSubscriber inner;
};

TEST(Trace, SubscriberFiltersByLevelAndTarget) {
  Picky picky;
  ScopedSubscriber on(picky);
  EXPECT_TRUE(trace::enabled(Level::Error, "keep"));
  EXPECT_FALSE(trace::enabled(Level::Info, "keep"));
  {
    // Info is below Warn, so this span is refused and stays inert.
    Span skipped(Level::Info, "keep", "quiet");
    event(Level::Warn, "keep", "kept");
    event(Level::Warn, "drop", "dropped");
    event(Level::Debug, "keep", "too low");
  }
  const std::vector<Record> r = picky.inner.records();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, "kept");
  EXPECT_EQ(r[0].span, 0u);  // the skipped span is not its parent
}

TEST(Trace, ThreadScopeShadowsTheGlobalSubscriberAndStaysOnItsThread) {
  RecordingSubscriber global;
  RecordingSubscriber mine;
  RecordingSubscriber nested;
  set_global_subscriber(&global);
  {
    ScopedSubscriber on(mine);
    // The other thread has no thread subscriber of its own, so its event falls back to the global
    // one even though this thread has `mine` installed.
    std::thread other([] { event(Level::Info, "t", "from another thread"); });
    other.join();
    event(Level::Info, "t", "mine");
    {
      ScopedSubscriber inner(nested);
      // `nested` shadows `mine` only until `inner` is destroyed, which puts `mine` back for the
      // event that follows.
      event(Level::Info, "t", "nested");
    }
    event(Level::Info, "t", "mine again");
  }
  event(Level::Info, "t", "global");
  // This leaves the global slot empty again, and the event after it reaches no one.
  set_global_subscriber(nullptr);
  event(Level::Info, "t", "nobody");

  EXPECT_EQ(mine.lines(), (Lines{"event INFO t mine", "event INFO t mine again"}));
  EXPECT_EQ(nested.lines(), (Lines{"event INFO t nested"}));
  // The other thread's event comes first because it is joined before this thread reports "global".
  EXPECT_EQ(global.lines(), (Lines{"event INFO t from another thread", "event INFO t global"}));
}

}  // namespace
}  // namespace quernel::trace
