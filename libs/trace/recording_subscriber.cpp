/*
 * Turns each event, span entry and span exit into an owned `Record`, copying every borrowed name,
 * text and field so that they outlive the call that reported them. All records go into one vector
 * under one mutex, in arrival order across threads. The accessors take the same lock and return
 * copies or rendered lines.
 */
#include "trace/recording_subscriber.h"

#include <fmt/format.h>

namespace quernel::trace {

namespace {

std::vector<RecordedField> own(std::span<const Field> fields) {
  std::vector<RecordedField> out;
  out.reserve(fields.size());
  // Field order is kept, so `Record::field` finds the first of two fields with the same name.
  for (const Field& f : fields) out.push_back({std::string(f.name), to_owned(f.value.get())});
  return out;
}

std::string_view kind_name(Record::Kind kind) {
  switch (kind) {
    case Record::Kind::Event: return "event";
    case Record::Kind::Enter: return "enter";
    case Record::Kind::Exit: return "exit";
  }
  return "?";
}

}  // namespace

const OwnedValue* Record::field(std::string_view name) const {
  for (const RecordedField& f : fields) {
    if (f.name == name) return &f.value;
  }
  return nullptr;
}

std::string Record::line() const {
  // Example: a Debug event from target "edit" with message "authored" and field edit="move_shapes"
  // gives `event DEBUG edit authored edit="move_shapes"`.
  std::string out = fmt::format("{} {} {} {}", kind_name(kind), level_name(level), target, text);
  for (const RecordedField& f : fields) {
    out += fmt::format(" {}={}", f.name, debug_text(f.value));
  }
  return out;
}

void RecordingSubscriber::on_event(const Event& event) {
  push({Record::Kind::Event, event.level, std::string(event.target), std::string(event.message),
        own(event.fields), event.span, 0});
}

void RecordingSubscriber::on_enter(const SpanInfo& span) {
  push({Record::Kind::Enter, span.level, std::string(span.target), std::string(span.name),
        own(span.fields), span.id, span.parent});
}

void RecordingSubscriber::on_exit(const SpanInfo& span) {
  // The exit record stores no fields, because exits arrive with none.
  push({Record::Kind::Exit, span.level, std::string(span.target), std::string(span.name), {},
        span.id, span.parent});
}

void RecordingSubscriber::push(Record record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
}

std::vector<Record> RecordingSubscriber::records() const {
  std::lock_guard lock(mutex_);
  // The copy lets the caller read the records without holding the lock while other threads push.
  return records_;
}

std::vector<Record> RecordingSubscriber::events() const {
  std::lock_guard lock(mutex_);
  std::vector<Record> out;
  for (const Record& r : records_) {
    if (r.kind == Record::Kind::Event) out.push_back(r);
  }
  return out;
}

std::vector<std::string> RecordingSubscriber::lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const Record& r : records_) out.push_back(r.line());
  return out;
}

void RecordingSubscriber::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace quernel::trace
