// The other scopes a gesture's pins are drawn in, found with each block's
// shape built once, against the plain way that asks each pin on its own.

#include "editor/widget/solve/pin_scopes_beyond.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/path.h"
#include "editor/testing/print.h"
#include "editor/widget/drawing.h"
#include "editor/widget/testing/lent.h"
#include "editor/widget/testing/scopes_beyond_pin_by_pin.h"

namespace quernel::editor::widget {
namespace {

// The nested sample with a root port and, on a few blocks, pins at slots
// too high for the block, so that their anchors ride up.
doc::Document crowded(std::mt19937& rng, std::uint32_t scopes, std::uint32_t side) {
  doc::Document d = doc::fixtures::scale::build_nested_scale(scopes, side);
  std::vector<doc::BlockId> blocks;
  for (const auto& [id, record] : d.content().blocks) blocks.push_back(id);
  std::uint32_t next = 50'000;
  std::vector<doc::OpCodes> ops;
  ops.push_back(doc::op::create(doc::PinId{next++}, doc::Pin{.name = "root", .rect = {{3, 4}, {4, 2}}}));
  for (int n = 0; n < 4; ++n) {
    const doc::BlockId owner = blocks[rng() % blocks.size()];
    for (std::uint32_t k = 0; k < 3 + rng() % 6; ++k) {
      const doc::PinSide edge = rng() % 2 == 0 ? doc::PinSide::West : doc::PinSide::East;
      ops.push_back(doc::op::create(doc::PinId{next++}, doc::Pin{.owner = owner, .slot = {edge, 2 + k * 2}}));
    }
  }
  return *d.try_apply(doc::Commit{"", std::move(ops)});
}

std::string narrated(const std::vector<routing::ScopeBeyond>& found) {
  std::string out;
  for (const routing::ScopeBeyond& scope : found) {
    out += "scope ";
    out += std::to_string(scope.scopes.last().value_or(doc::ROOT).value);
    out += ":";
    for (const doc::OpCodes& op : scope.ops) {
      out += " ";
      out += op.narrate();
    }
    out += "\n";
  }
  return out;
}

// Random gestures' op-codes (pins sent to other slots and sides, flipped,
// their bodies moved, renamed, given to another block, made and deleted;
// blocks resized or moved; pins named again and again) on random nested
// documents, seen from the root and from inside random blocks.
TEST(PinScopesBeyond, BuildingEachBlockOnceFindsWhatAskingEachPinFinds) {
  std::mt19937 rng(43);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::size_t found = 0;
  for (int round = 0; round < 120; ++round) {
    const doc::Document base = crowded(rng, 2 + static_cast<std::uint32_t>(pick(2)), 2 + static_cast<std::uint32_t>(pick(2)));
    std::vector<doc::BlockId> blocks;
    for (const auto& [id, record] : base.content().blocks) blocks.push_back(id);
    std::vector<doc::PinId> pins;
    for (const auto& [id, record] : base.content().pins) pins.push_back(id);
    const auto any_pin = [&] { return pins[pick(pins.size())]; };
    std::vector<doc::OpCodes> ops;
    for (std::size_t n = 1 + pick(40); n > 0; --n) {
      const doc::PinId pin = any_pin();
      switch (pick(11)) {
        case 0:
        case 1: {
          const doc::PinSide edge = pick(2) == 0 ? doc::PinSide::West : doc::PinSide::East;
          ops.push_back(doc::op::update(pin, doc::PinUpdate::Slot{{edge, static_cast<std::uint32_t>(pick(12))}}));
          break;
        }
        case 2: ops.push_back(doc::op::update(pin, doc::PinUpdate::FlipLR{!base.pin(pin)->flip_lr})); break;
        case 3: {
          doc::GridRect body = base.pin(pin)->rect;
          body.top_left.y += static_cast<std::int32_t>(pick(5)) - 2;
          body.top_left.x += static_cast<std::int32_t>(pick(3)) - 1;
          ops.push_back(doc::op::update(pin, doc::PinUpdate::Rect{body}));
          break;
        }
        case 4: ops.push_back(doc::op::update(pin, doc::PinUpdate::Name{"renamed"})); break;
        case 5: ops.push_back(doc::op::update(pin, doc::PinUpdate::Owner{blocks[pick(blocks.size())]})); break;
        case 6: ops.push_back(doc::op::remove(pin)); break;
        case 7: {
          doc::Pin made = *base.pin(pin);
          made.slot.offset += 1;
          ops.push_back(doc::op::create(doc::PinId{90'000 + static_cast<std::uint32_t>(n)}, std::move(made)));
          break;
        }
        case 8: {
          // A block made shorter or taller: its pins ride up or down.
          const doc::BlockId block = blocks[pick(blocks.size())];
          doc::GridRect rect = base.block(block)->rect;
          rect.size.h = 4 + 3 * static_cast<std::uint32_t>(pick(6));
          ops.push_back(doc::op::update(block, doc::BlockUpdate::Rect{rect}));
          break;
        }
        default: {
          // The same pin named again further on.
          if (ops.empty()) break;
          ops.push_back(ops[pick(ops.size())]);
          break;
        }
      }
    }
    const auto folded = base.try_apply(doc::Commit{"", ops});
    if (!folded) continue;
    testing::Lent before(base);
    testing::Lent after(*folded);
    const doc::DocView was = before.index.view(before.document);
    const doc::DocView is = after.index.view(after.document);
    for (const std::optional<doc::BlockId> scope : {std::optional<doc::BlockId>{}, std::optional{blocks[pick(blocks.size())]}}) {
      const BlockPath path = scope ? BlockPath({*scope}) : BlockPath();
      const auto fast = routing::scopes_beyond(was, is, path, ops);
      const auto plain = testing::scopes_beyond_pin_by_pin(was, is, path, ops);
      EXPECT_EQ(narrated(fast), narrated(plain)) << "round " << round;
      ASSERT_EQ(fast.size(), plain.size()) << "round " << round;
      for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].scopes, plain[i].scopes) << "round " << round;
        EXPECT_EQ(fast[i].ops, plain[i].ops) << "round " << round;
      }
      found += fast.size();
    }
  }
  EXPECT_GT(found, 60u);
}

// Every pin of a document asked at once, in a random order and with
// repeats and pins the document lacks, from every scope: each answer is the
// pin's own anchor.
TEST(PinScopesBeyond, AnchorsAskedTogetherAreEachPinsOwn) {
  std::mt19937 rng(44);
  for (int round = 0; round < 6; ++round) {
    testing::Lent lent(crowded(rng, 3, 2 + static_cast<std::uint32_t>(round % 2)));
    std::vector<doc::PinId> pins;
    for (const auto& [id, record] : lent.document.content().pins) pins.push_back(id);
    pins.push_back(doc::PinId{777'777});
    for (std::size_t n = pins.size(); n > 0; --n) pins.push_back(pins[rng() % pins.size()]);
    std::shuffle(pins.begin(), pins.end(), rng);
    std::vector<std::vector<doc::BlockId>> paths{{}};
    std::size_t placed = 0;
    for (const auto& [id, record] : lent.document.content().blocks) paths.push_back({id});
    for (const std::vector<doc::BlockId>& path : paths) {
      lent.scopes = BlockPath(path);
      lent.index.view(lent.document);
      const Drawing drawing{{.document = lent.document, .index = lent.index, .scopes = lent.scopes,
                            .presentation = lent.presentation, .gesture = lent.gesture}};
      const auto together = drawing.anchors(pins);
      ASSERT_EQ(together.size(), pins.size());
      for (std::size_t i = 0; i < pins.size(); ++i) {
        EXPECT_EQ(together[i], drawing.anchor(pins[i])) << "pin " << pins[i].value;
        placed += together[i] ? 1 : 0;
      }
    }
    // Each pin but the absent one is placed as a port and as a block pin
    // (a root port once).
    EXPECT_GT(placed, pins.size());
  }
}

}  // namespace
}  // namespace quernel::editor::widget
