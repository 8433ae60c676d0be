/*
 * Builds test documents record by record and folds edits into a session's document. Each builder
 * call fills a default record, sets the given owner, rect or ends and stores it under its id
 * through put; Session::fold replaces its document only when the commit applies.
 */
#include "editor/testing/fixture.h"

namespace quernel::editor::testing {

doc::GridRect cells(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) {
  return doc::GridRect{{x, y}, {w, h}};
}

DocBuilder& DocBuilder::block(std::uint32_t id, std::uint32_t parent, doc::GridRect rect, std::string title) {
  doc::Block record;
  record.parent = doc::BlockId{parent};
  record.rect = rect;
  record.title.name = std::move(title);
  return put(doc::BlockId{id}, std::move(record));
}

// Built as a plain block first, then read back from the content, marked locked and put again under
// the same id.
DocBuilder& DocBuilder::locked_block(std::uint32_t id, std::uint32_t parent, doc::GridRect rect, std::string title) {
  block(id, parent, rect, std::move(title));
  doc::Block record = **content_.blocks.get(doc::BlockId{id});
  record.locked = true;
  return put(doc::BlockId{id}, std::move(record));
}

DocBuilder& DocBuilder::pin(std::uint32_t id, std::uint32_t owner, doc::PinSlot slot, std::string name,
                            doc::GridRect body) {
  doc::Pin record;
  record.owner = doc::BlockId{owner};
  record.slot = slot;
  record.name = std::move(name);
  record.rect = body;
  return put(doc::PinId{id}, std::move(record));
}

DocBuilder& DocBuilder::route(std::uint32_t id, std::uint32_t owner, std::uint32_t from, std::uint32_t to,
                              std::vector<doc::Waypoint> corners) {
  doc::Route record;
  record.owner = doc::BlockId{owner};
  record.from = doc::PinId{from};
  record.to = doc::PinId{to};
  record.waypoints = std::move(corners);
  return put(doc::RouteId{id}, std::move(record));
}

DocBuilder& DocBuilder::label(std::uint32_t id, std::uint32_t route, std::int64_t pos) {
  // The position goes into the label as a FracVal unchanged.
  return put(doc::RouteLabelId{id}, doc::RouteLabel{doc::RouteId{route}, doc::FracVal{pos}});
}

DocBuilder& DocBuilder::text(std::uint32_t id, std::uint32_t owner) {
  doc::Text record;
  record.owner = doc::BlockId{owner};
  return put(doc::TextId{id}, std::move(record));
}

DocBuilder& DocBuilder::area(std::uint32_t id, std::uint32_t owner) {
  doc::Area record;
  record.owner = doc::BlockId{owner};
  return put(doc::AreaId{id}, std::move(record));
}

DocBuilder& DocBuilder::image(std::uint32_t id, std::uint32_t owner) {
  doc::Image record;
  record.owner = doc::BlockId{owner};
  return put(doc::ImageId{id}, std::move(record));
}

DocBuilder& DocBuilder::top(std::uint32_t id) {
  // Sets the title block's top block id only; no block record is made.
  content_.title_block.top = doc::BlockId{id};
  return *this;
}

DocBuilder nested() {
  return DocBuilder()
      .block(1, 0, cells(0, 0, 40, 40))
      .block(2, 1, cells(2, 2, 8, 16))
      .block(30, 0, cells(60, 0, 8, 16))
      .pin(3, 1, {doc::PinSide::West, 0})
      .pin(4, 1, {doc::PinSide::East, 0})
      .pin(10, 2, {doc::PinSide::West, 0})
      .pin(11, 2, {doc::PinSide::East, 0})
      .pin(31, 30, {doc::PinSide::East, 0})
      .route(5, 1, 3, 4)
      .route(12, 2, 10, 11)
      .route(13, 1, 3, 10)
      .route(38, 30, 31, 10)
      .label(20, 5)
      .label(21, 12)
      .label(22, 13)
      .label(39, 38)
      .text(14, 2)
      .area(15, 2)
      .image(9, 2);
}

std::expected<void, doc::FoldError> Session::fold(std::vector<doc::OpCodes> ops) {
  // Every fold is one commit titled "edit"; on refusal document_ is never assigned, so it stays as
  // before.
  auto folded = document_.try_apply(doc::Commit{"edit", std::move(ops)});
  if (!folded) return std::unexpected(folded.error());
  document_ = std::move(*folded);
  return {};
}

std::vector<std::string> narrate(const std::vector<doc::OpCodes>& ops) {
  std::vector<std::string> out;
  // One narration per op-code, in the op-codes' order.
  out.reserve(ops.size());
  for (const doc::OpCodes& op : ops) out.push_back(op.narrate());
  return out;
}

}  // namespace quernel::editor::testing
