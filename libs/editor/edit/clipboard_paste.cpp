#include "editor/edit/clipboard_paste.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/kinds.h"
#include "doc/op_codes.h"
#include "doc/repeat_sharing.h"
#include "editor/edit/assets_payload.h"
#include "editor/edit/extent.h"
#include "editor/edit/wire_scope.h"
#include "geom/grid.h"
#include "editor/edit/free_pixels.h"
#include "trace/trace.h"

namespace quernel::editor::edit {
namespace {

constexpr std::string_view kTarget = "quernel_editor::edit::clipboard";

// The entries of a list that count: a non-zero id at its first entry. A
// snapshot read from text may hold anything; later entries of an id and id
// 0 (which names no entity) are passed over.
template <doc::EntityKind K>
class FirstEntries {
 public:
  explicit FirstEntries(std::size_t size) { seen_.reserve(size); }
  bool admit(doc::Id<K> id) { return !id.is_zero() && seen_.insert(id).second; }

 private:
  std::unordered_set<doc::Id<K>> seen_;
};

bool has_room(const doc::Allocator& ids, const Snapshot& snapshot) {
  bool room = true;
  doc::for_each_kind([&]<doc::EntityKind K>() { room = room && ids.has_room<K>(snapshot.entries<K>().size()); });
  return room;
}

template <doc::EntityKind K>
using IdMap = std::unordered_map<doc::Id<K>, doc::Id<K>>;
template <doc::EntityKind K>
using Sharing = doc::RepeatSharing<doc::record_t<K>>;

// One landing: the op-codes are staged here and reach the caller's builder
// only once every step has passed, so a refusal leaves nothing behind.
class Landing {
 public:
  Landing(const doc::Document& document, Scope scope, doc::GridVec drop, const Snapshot& snapshot,
          const doc::Allocator* allocator, Boundary& boundary)
      : document_(document),
        scope_(scope.wire_id()),
        drop_(drop),
        shift_{geom::grid::cells_to_px(drop.x), geom::grid::cells_to_px(drop.y)},
        snapshot_(snapshot),
        boundary_(boundary) {
    if (allocator != nullptr) ids_ = *allocator;
    blocks_.reserve(snapshot.blocks.size());
    pins_.reserve(snapshot.pins.size());
    routes_.reserve(snapshot.routes.size());
    staged_.ops.reserve(snapshot.assets.size() + snapshot.blocks.size() + snapshot.pins.size() + 1 +
                    snapshot.routes.size() + snapshot.labels.size() + snapshot.texts.size() +
                    snapshot.areas.size() + snapshot.images.size());
  }

  // False when a landed value would leave the extent.
  bool run() {
    payloads();
    return blocks() && pins() && growth() && routes() && labels() && texts() && areas() &&
           images();
  }

  // Hands the staged op-codes, the raised counters and the report over.
  std::vector<PasteRoot> commit(doc::Allocator* allocator, doc::CommitBuilder& builder) && {
    if (builder.ops.empty()) {
      builder.ops = std::move(staged_.ops);
    } else {
      builder.ops.insert(builder.ops.end(), std::make_move_iterator(staged_.ops.begin()),
                         std::make_move_iterator(staged_.ops.end()));
    }
    if (allocator != nullptr && ids_) *allocator = *ids_;
    report_omissions();
    return std::move(roots_);
  }

 private:
  bool is_move() const { return !ids_.has_value(); }

  // The landed id: the next number of the kind, or the source id in a move.
  template <doc::EntityKind K>
  doc::Id<K> land(doc::Id<K> source) {
    if (!ids_) return source;
    return doc::Id<K>{++ids_->mark<K>()};
  }

  template <doc::EntityKind K>
  static std::optional<doc::Id<K>> landed(const IdMap<K>& map, doc::Id<K> source) {
    const auto found = map.find(source);
    if (found == map.end()) return std::nullopt;
    return found->second;
  }

  // A free-pixel box through 32-bit float pixels and the shift; false
  // when it leaves the screen range.
  static bool transform(doc::ScreenRect& box, geom::Vec2 shift) {
    box = shifted(box, shift);
    return in_screen_range(box);
  }

  void payloads() {
    for (const doc::Asset& asset : snapshot_.assets)
      if (filable(asset)) file_payload(document_, asset.hash(), asset, staged_);
  }

  bool blocks() {
    FirstEntries<doc::BlockKind> first(snapshot_.blocks.size());
    for (const auto& [source, record] : snapshot_.blocks) {
      if (!first.admit(source)) continue;
      doc::Block block = record;
      const auto parent = landed(blocks_, record.parent);
      if (parent) {
        block.parent = *parent;
        if (!in_extent(block.rect)) return false;
      } else {
        block.parent = scope_;
        const auto rect = moved(record.rect, drop_);
        if (!rect) return false;
        block.rect = *rect;
      }
      if (block.icon.is_none()) {
        block.icon = doc::Icon{};
      } else if (!transform(block.icon.rect, parent ? geom::Vec2{} : shift_)) {
        return false;
      }
      const doc::BlockId id = land(source);
      blocks_.emplace(source, id);
      parents_.emplace(id, block.parent);
      create(id, std::move(block));
      if (!parent) roots_.push_back(PasteRoot::block(id));
    }
    return true;
  }

  bool pins() {
    FirstEntries<doc::PinKind> first(snapshot_.pins.size());
    for (const auto& [source, record] : snapshot_.pins) {
      if (!first.admit(source)) continue;
      doc::Pin pin = record;
      const auto owner = landed(blocks_, record.owner);
      if (owner) {
        pin.owner = *owner;
        if (!in_extent(pin.rect)) return false;
      } else {
        // A move keeps the pin's own place; a duplicate needs a block to
        // take it.
        if (!is_move()) {
          if (!boundary_.block()) continue;
          pin.slot = boundary_.next_slot();
        }
        pin.owner = scope_;
        const auto rect = moved(record.rect, drop_);
        if (!rect) return false;
        pin.rect = *rect;
      }
      if (!in_extent(pin.slot)) return false;
      const doc::PinId id = land(source);
      pins_.emplace(source, id);
      owners_.emplace(id, pin.owner);
      create(id, std::move(pin));
      if (!owner) roots_.push_back(PasteRoot::port(id));
    }
    return true;
  }

  // Once, after the last pin and before any wire.
  bool growth() {
    if (!boundary_.in_extent()) return false;
    boundary_.push_growth(staged_);
    return true;
  }

  // A wire end: the landed pin, or in a move the pin itself while the
  // document still holds it.
  std::optional<doc::PinId> end(doc::PinId source) const {
    if (const auto pin = landed(pins_, source)) return pin;
    if (is_move() && document_.pin(source) != nullptr) return source;
    return std::nullopt;
  }

  // Whether a landed end is a pin of the scope `wire_owner`, as the paste
  // leaves it: one of its own ports or a pin of one of its child blocks.
  // A wire joining anything else would belong to no scope that draws it.
  bool joins(doc::PinId pin, doc::BlockId wire_owner) const {
    doc::BlockId owner;
    if (const auto found = owners_.find(pin); found != owners_.end()) {
      owner = found->second;
    } else if (const doc::Pin* record = document_.pin(pin)) {
      owner = record->owner;
    } else {
      return false;
    }
    return pin_of_scope(owner, wire_owner, [&](doc::BlockId block) -> std::optional<doc::BlockId> {
      if (const auto found = parents_.find(block); found != parents_.end()) return found->second;
      const doc::Block* record = document_.block(block);
      if (record == nullptr) return std::nullopt;
      return record->parent;
    });
  }

  bool routes() {
    FirstEntries<doc::RouteKind> first(snapshot_.routes.size());
    for (const auto& [source, record] : snapshot_.routes) {
      if (!first.admit(source)) continue;
      const auto from = end(record.from);
      if (!from) continue;
      const auto to = end(record.to);
      if (!to) continue;
      const auto owner = landed(blocks_, record.owner);
      if (!joins(*from, owner.value_or(scope_)) || !joins(*to, owner.value_or(scope_))) continue;
      doc::Route route = record;
      route.from = *from;
      route.to = *to;
      if (owner) {
        route.owner = *owner;
        if (!in_extent(route.waypoints)) return false;
      } else {
        route.owner = scope_;
        auto corners = moved(record.waypoints, drop_);
        if (!corners) return false;
        route.waypoints = std::move(*corners);
      }
      const doc::RouteId id = land(source);
      routes_.emplace(source, id);
      create(id, std::move(route));
    }
    return true;
  }

  bool labels() {
    FirstEntries<doc::RouteLabelKind> first(snapshot_.labels.size());
    for (const auto& [source, record] : snapshot_.labels) {
      if (!first.admit(source)) continue;
      const auto route = landed(routes_, record.owner);
      if (!route) continue;
      create(land(source), doc::RouteLabel{*route, record.pos});
    }
    return true;
  }

  // Texts and areas: with a landed owner where they stood, otherwise roots
  // of the scope moved by the drop (`place`: the text's cell, the area's
  // rect).
  template <doc::EntityKind K, class Place>
  bool members(Place doc::record_t<K>::*place, PasteRoot (*as_root)(doc::Id<K>)) {
    FirstEntries<K> first(snapshot_.entries<K>().size());
    for (const auto& [source, record] : snapshot_.entries<K>()) {
      if (!first.admit(source)) continue;
      doc::record_t<K> member = record;
      const auto owner = landed(blocks_, record.owner);
      if (owner) {
        member.owner = *owner;
        if (!in_extent(member.*place)) return false;
      } else {
        member.owner = scope_;
        const auto at = moved(record.*place, drop_);
        if (!at) return false;
        member.*place = *at;
      }
      const doc::Id<K> id = land(source);
      create(id, std::move(member));
      if (!owner) roots_.push_back(as_root(id));
    }
    return true;
  }

  bool texts() { return members<doc::TextKind>(&doc::Text::pos, &PasteRoot::text); }
  bool areas() { return members<doc::AreaKind>(&doc::Area::rect, &PasteRoot::area); }

  bool images() {
    FirstEntries<doc::ImageKind> first(snapshot_.images.size());
    for (const auto& [source, record] : snapshot_.images) {
      if (!first.admit(source)) continue;
      doc::Image image = record;
      const auto owner = landed(blocks_, record.owner);
      image.owner = owner.value_or(scope_);
      if (!transform(image.rect, owner ? geom::Vec2{} : shift_)) return false;
      const doc::ImageId id = land(source);
      create(id, std::move(image));
      if (!owner) roots_.push_back(PasteRoot::image(id));
    }
    return true;
  }

  // Pins and wires left out are reported; labels that went with their
  // wire are not.
  void report_omissions() const {
    if (pins_.size() == snapshot_.pins.size() && routes_.size() == snapshot_.routes.size()) return;
    const std::string message = fmt::format(
        "paste landed {} of {} pins and {} of {} wires: the rest name a boundary or an endpoint that did not "
        "travel with them",
        pins_.size(), snapshot_.pins.size(), routes_.size(), snapshot_.routes.size());
    trace::event(trace::Level::Warn, kTarget, message);
  }

  void push(doc::OpCodes op) { staged_.push(std::move(op)); }
  // A landed record equal to the one of its kind landed just before
  // shares it.
  template <doc::EntityKind K>
  void create(doc::Id<K> id, doc::record_t<K> record) {
    push(doc::op::create(id, std::get<Sharing<K>>(sharing_).share(std::move(record))));
  }

  const doc::Document& document_;
  doc::BlockId scope_;
  doc::GridVec drop_;
  geom::Vec2 shift_;
  const Snapshot& snapshot_;
  Boundary& boundary_;
  // None in a move.
  std::optional<doc::Allocator> ids_;
  IdMap<doc::BlockKind> blocks_;
  IdMap<doc::PinKind> pins_;
  IdMap<doc::RouteKind> routes_;
  // The landed blocks' parents and the landed pins' owners, by landed id.
  std::unordered_map<doc::BlockId, doc::BlockId> parents_;
  std::unordered_map<doc::PinId, doc::BlockId> owners_;
  doc::CommitBuilder staged_;
  std::vector<PasteRoot> roots_;
  doc::PerKind<Sharing> sharing_;
};

// Why a landing pushed nothing.
enum class Refusal : std::uint8_t { NoIds, OutOfExtent };

std::expected<std::vector<PasteRoot>, Refusal> land_all(const doc::Document& document, Scope scope,
                                                        doc::GridVec drop, const Snapshot& snapshot,
                                                        doc::Allocator* allocator, Boundary boundary,
                                                        doc::CommitBuilder& builder) {
  // Ids never wrap: a counter at its top would mint 0, the root.
  if (allocator != nullptr && !has_room(*allocator, snapshot)) return std::unexpected(Refusal::NoIds);
  Landing landing(document, scope, drop, snapshot, allocator, boundary);
  if (!landing.run()) return std::unexpected(Refusal::OutOfExtent);
  return std::move(landing).commit(allocator, builder);
}

// A paste refused whole lands nothing at all, blocks and texts included:
// the host hears of it as of any paste that left something out.
void report_refusal(const Snapshot& snapshot, Refusal why) {
  if (!trace::enabled(trace::Level::Warn, kTarget)) return;
  const std::string message = fmt::format(
      "paste landed 0 of {} blocks, 0 of {} pins, 0 of {} wires, 0 of {} texts, 0 of {} areas and 0 of {} "
      "images: {}",
      snapshot.blocks.size(), snapshot.pins.size(), snapshot.routes.size(), snapshot.texts.size(),
      snapshot.areas.size(), snapshot.images.size(),
      why == Refusal::NoIds ? "the document has no ids left for them"
                            : "a place, size or picture box would leave the grid's extent");
  trace::event(trace::Level::Warn, kTarget, message);
}

}  // namespace

bool is_move(const doc::Document& document, const Clipboard& clipboard, store::DocumentNonce nonce) {
  if (clipboard.origin().cut_from() != nonce) return false;
  const Snapshot& snapshot = clipboard.snapshot();
  bool move = true;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    if (!move) return;
    const std::uint32_t mark = document.ids().mark<K>();
    FirstEntries<K> first(snapshot.entries<K>().size());
    for (const auto& entry : snapshot.entries<K>()) {
      const doc::Id<K> id = entry.first;
      if (!first.admit(id) || id.value > mark || document.get(id) != nullptr) {
        move = false;
        return;
      }
    }
  });
  return move;
}

std::vector<PasteRoot> paste(const doc::DocView& view, const PasteRequest& request, doc::Allocator* allocator,
                             doc::CommitBuilder& builder) {
  const bool move = is_move(view.doc, request.clipboard, request.nonce);
  return insert(view.doc, request.scope, request.drop, request.clipboard, move ? nullptr : allocator,
                Boundary::of(view, request.scope), builder);
}

std::vector<PasteRoot> insert(const doc::Document& document, Scope scope, doc::GridVec drop,
                              const Clipboard& clipboard, doc::Allocator* allocator, Boundary boundary,
                              doc::CommitBuilder& builder) {
  auto roots = land_all(document, scope, drop, clipboard.snapshot(), allocator, std::move(boundary), builder);
  if (roots) return std::move(*roots);
  report_refusal(clipboard.snapshot(), roots.error());
  return {};
}

std::optional<std::vector<PasteRoot>> try_insert(const doc::Document& document, Scope scope, doc::GridVec drop,
                                                 const Clipboard& clipboard, doc::Allocator* allocator,
                                                 Boundary boundary, doc::CommitBuilder& builder) {
  auto roots = land_all(document, scope, drop, clipboard.snapshot(), allocator, std::move(boundary), builder);
  if (!roots) return std::nullopt;
  return std::move(*roots);
}

}  // namespace quernel::editor::edit
