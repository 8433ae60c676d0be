#pragma once
// A subscriber that keeps everything it is given, for tests to inspect.
//
//   trace::RecordingSubscriber rec;
//   trace::ScopedSubscriber on(rec);
//   ... run the code ...
//   EXPECT_EQ(rec.lines(), (std::vector<std::string>{"event DEBUG edit declined edit=\"x\""}));

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "trace/field.h"
#include "trace/level.h"
#include "trace/subscriber.h"

namespace quernel::trace {

struct RecordedField {
  std::string name;
  OwnedValue value;
  friend bool operator==(const RecordedField&, const RecordedField&) = default;
};

struct Record {
  enum class Kind : std::uint8_t { Event, Enter, Exit };
  Kind kind;
  Level level;
  std::string target;
  std::string text;  // the event's message or the span's name
  std::vector<RecordedField> fields;
  std::uint64_t span;    // events: the enclosing span; enter/exit: the span itself
  std::uint64_t parent;  // enter/exit: the span it opened in; events: 0

  // The value of the first field so named, or null.
  const OwnedValue* field(std::string_view name) const;
  // "event LEVEL target message name=value ...", "enter LEVEL target name ...",
  // "exit LEVEL target name"; values in their diagnostic texts.
  std::string line() const;
};

class RecordingSubscriber final : public Subscriber {
 public:
  void on_event(const Event& event) override;
  void on_enter(const SpanInfo& span) override;
  void on_exit(const SpanInfo& span) override;

  std::vector<Record> records() const;
  // Only the events, in order.
  std::vector<Record> events() const;
  // `Record::line` of every record, in order.
  std::vector<std::string> lines() const;
  void clear();

 private:
  void push(Record record);

  mutable std::mutex mutex_;
  std::vector<Record> records_;
};

}  // namespace quernel::trace
