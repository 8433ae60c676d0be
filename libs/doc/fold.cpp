// The fold: a commit applied to a document, every reference it leaves
// behind validated, into a new document value.

#include <algorithm>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

#include "doc/document.h"
#include "doc/overloaded.h"
#include "doc/walks.h"

namespace quernel::doc {
namespace {

using MaybeError = std::optional<FoldError>;

// Applies op-codes to the new document's content and allocator.
class Fold {
 public:
  Fold(Content& content, Allocator& ids) : content_(content), ids_(ids) {}

  [[nodiscard]] MaybeError apply(const OpCodes& op) {
    return std::visit(Overloaded{
                          [&](const OpCodes::Document& d) { return apply_title(d.update); },
                          [&](const OpCodes::Asset& a) { return file_asset(a); },
                          [&](const auto& entity) { return apply_entity(entity); },
                      },
                      op.op);
  }

  // Files every create still waiting; the maps are complete after this.
  void finish() {
    for_each_kind([&]<EntityKind K>() { file_run<K>(); });
  }

  // Wires may not be left on a pin this commit deleted, even one created
  // again under the same id.
  [[nodiscard]] MaybeError check_deleted_pins() const {
    if (deleted_pins_.empty()) return std::nullopt;
    std::vector<PinId> deleted = deleted_pins_;
    std::sort(deleted.begin(), deleted.end());
    const auto was_deleted = [&](PinId pin) { return std::binary_search(deleted.begin(), deleted.end(), pin); };
    for (const auto& [id, route] : content_.routes) {
      if (was_deleted(route->from)) return FoldError::InvalidRouteFrom{id, route->from};
      if (was_deleted(route->to)) return FoldError::InvalidRouteTo{id, route->to};
    }
    return std::nullopt;
  }

 private:
  template <EntityKind K>
  using Owned = std::unordered_map<Id<K>, record_t<K>*>;
  template <EntityKind K>
  using Run = std::vector<std::pair<Id<K>, std::shared_ptr<const record_t<K>>>>;

  [[nodiscard]] MaybeError apply_title(const TitleBlockUpdate& update) {
    std::visit(Overloaded{
                   [&](const TitleBlockUpdate::Name& n) { content_.title_block.name = n.value; },
                   [&](const TitleBlockUpdate::Top& t) { content_.title_block.top = t.value; },
               },
               update.change);
    return std::nullopt;
  }

  // The first payload filed under a hash stays.
  [[nodiscard]] MaybeError file_asset(const OpCodes::Asset& op) {
    if (!content_.assets.contains(op.hash)) content_.assets.set(op.hash, op.asset);
    return std::nullopt;
  }

  template <EntityKind K>
  [[nodiscard]] MaybeError apply_entity(const EntityOp<K>& op) {
    using Crud = typename EntityOp<K>::Crud;
    ids_.raise(op.id);
    auto& records = content_.records<K>();
    auto& owned = std::get<Owned<K>>(owned_);
    auto& run = std::get<Run<K>>(runs_);
    // A create, or the first patch of a record, that goes on an ascending
    // run waits in it (the map holds no id of the run at or above this one),
    // and later patches write that copy where it waits; anything else of
    // the kind sees the map with the run filed first.
    const bool goes_on = run.empty() || run.back().first < op.id;
    if (const auto* create = std::get_if<typename Crud::Create>(&op.crud.action); create != nullptr && goes_on) {
      if (records.contains(op.id)) return invalid_id(op.id);
      // The commit's own record, filed as it is: it is never changed, and a
      // later patch in this commit copies it first.
      run.emplace_back(op.id, create->record);
      return std::nullopt;
    }
    // A patch writes the fold's own copy of the record.
    if (const auto* update = std::get_if<typename Crud::Update>(&op.crud.action)) {
      record_t<K>* mine = own<K>(op.id, goes_on);
      if (mine == nullptr) return invalid_id(op.id);
      doc::apply(*mine, update->patch);
      return std::nullopt;
    }
    file_run<K>();
    if (const auto* create = std::get_if<typename Crud::Create>(&op.crud.action)) {
      if (records.contains(op.id)) return invalid_id(op.id);
      records.set(op.id, create->record);
      return std::nullopt;
    }
    if (!records.erase(op.id)) return invalid_id(op.id);
    owned.erase(op.id);
    if constexpr (std::is_same_v<K, PinKind>) deleted_pins_.push_back(op.id);
    return std::nullopt;
  }

  // The fold's own copy of a record, which every patch of the commit writes
  // in place: made at the first patch from the record as it stands (still
  // shared with earlier documents), waiting on the run with the creates
  // (filed first where the id does not go on it). Null where no such
  // record is held.
  template <EntityKind K>
  record_t<K>* own(Id<K> id, bool goes_on) {
    auto& owned = std::get<Owned<K>>(owned_);
    if (const auto it = owned.find(id); it != owned.end()) return it->second;
    if (!goes_on) file_run<K>();
    const auto* shared = content_.records<K>().get(id);
    if (shared == nullptr) return nullptr;
    auto copy = std::make_shared<record_t<K>>(**shared);
    record_t<K>* mine = copy.get();
    owned.emplace(id, mine);
    std::get<Run<K>>(runs_).emplace_back(id, std::move(copy));
    return mine;
  }

  // Files the waiting records of one kind: a long run is built in linear
  // time rather than inserted one path at a time.
  template <EntityKind K>
  void file_run() {
    auto& run = std::get<Run<K>>(runs_);
    if (run.empty()) return;
    content_.records<K>().set_ascending(std::move(run));
    run.clear();
  }

  Content& content_;
  Allocator& ids_;
  // Records copied by this fold: nobody else holds them yet, so later
  // patches in the same commit write them in place.
  PerKind<Owned> owned_;
  // Records of each kind in ascending id order not yet filed in the map:
  // the creates, and the copies first patched.
  PerKind<Run> runs_;
  std::vector<PinId> deleted_pins_;
};

// Checks the record an op-code touched, as it stands in the new document.
class Validation {
 public:
  explicit Validation(const Content& content) : content_(content), cycles_(content.blocks) {}

  [[nodiscard]] MaybeError check(const OpCodes& op) {
    return std::visit(Overloaded{
                          [&](const OpCodes::Document&) { return check_top(); },
                          [&](const OpCodes::Asset& a) { return check_asset(a); },
                          [&](const auto& entity) -> MaybeError {
                            const auto* record = content_.records<typename std::decay_t<decltype(entity)>::Kind>().get(
                                entity.id);
                            // A deleted entity has nothing left to check.
                            return record ? check_record(entity.id, **record) : std::nullopt;
                          },
                      },
                      op.op);
  }

 private:
  bool is_block(BlockId id) const { return content_.blocks.contains(id); }
  // 0 stands for the root wherever an owner or parent may be the root.
  bool is_scope(BlockId id) const { return id == ROOT || is_block(id); }

  [[nodiscard]] MaybeError check_record(BlockId id, const Block& block) {
    if (!is_scope(block.parent)) return FoldError::InvalidBlockParent{id, block.parent};
    // The walks of one fold share what they learn, so a long chain of
    // parents is followed once, not once per block.
    if (cycles_.reaches_cycle(id, block.parent)) return FoldError::BlockCycle{id};
    return std::nullopt;
  }

  [[nodiscard]] MaybeError check_record(PinId id, const Pin& pin) const {
    if (!is_scope(pin.owner)) return FoldError::InvalidPinOwner{id, pin.owner};
    return std::nullopt;
  }

  [[nodiscard]] MaybeError check_record(RouteId id, const Route& route) const {
    if (!is_scope(route.owner)) return FoldError::InvalidRouteOwner{id, route.owner};
    if (!content_.pins.contains(route.from)) return FoldError::InvalidRouteFrom{id, route.from};
    if (!content_.pins.contains(route.to)) return FoldError::InvalidRouteTo{id, route.to};
    return std::nullopt;
  }

  [[nodiscard]] MaybeError check_record(RouteLabelId id, const RouteLabel& label) const {
    if (!content_.routes.contains(label.owner)) return FoldError::InvalidRouteLabelOwner{id, label.owner};
    return std::nullopt;
  }

  [[nodiscard]] MaybeError check_record(TextId id, const Text& text) const {
    if (!is_scope(text.owner)) return FoldError::InvalidTextOwner{id, text.owner};
    return std::nullopt;
  }

  [[nodiscard]] MaybeError check_record(AreaId id, const Area& area) const {
    if (!is_scope(area.owner)) return FoldError::InvalidAreaOwner{id, area.owner};
    return std::nullopt;
  }

  [[nodiscard]] MaybeError check_record(ImageId id, const Image& image) const {
    if (!is_scope(image.owner)) return FoldError::InvalidImageOwner{id, image.owner};
    return std::nullopt;
  }

  [[nodiscard]] MaybeError check_top() const {
    const BlockId top = content_.title_block.top;
    if (top != ROOT && !is_block(top)) return FoldError::InvalidTop{top};
    return std::nullopt;
  }

  // The op-code's own payload is checked, even where an earlier payload was
  // kept under the same hash.
  [[nodiscard]] static MaybeError check_asset(const OpCodes::Asset& op) {
    if (op.asset.hash() != op.hash) return FoldError::AssetHashMismatch{op.hash};
    if (op.asset.bytes.size() > ASSET_SIZE_LIMIT) return FoldError::AssetTooLarge{op.hash, op.asset.bytes.size()};
    return std::nullopt;
  }

  const Content& content_;
  ParentCycles cycles_;
};

template <EntityKind K>
bool is_delete(const EntityOp<K>& op) {
  return std::holds_alternative<typename EntityOp<K>::Crud::Delete>(op.crud.action);
}

bool deletes_entity(const OpCodes& op) {
  return std::visit(Overloaded{
                        [](const OpCodes::Document&) { return false; },
                        [](const OpCodes::Asset&) { return false; },
                        [](const auto& entity) { return is_delete(entity); },
                    },
                    op.op);
}

}  // namespace

std::expected<Document, FoldError> Document::try_apply(const Commit& commit) const {
  return folded(Rev{rev_.value + 1}, commit.ops);
}

std::optional<Document> Document::try_extend(std::span<const OpCodes> more, bool c_deleted_a_pin) const {
  // With nothing deleted now, every record C touched names what it named
  // when C was checked, and a cycle its parents now reach runs through a
  // block `more` touches, which is checked here. A wire's ends are set only
  // when it is made, so no wire but a new one can end on a pin C deleted
  // (and made again).
  if (std::ranges::any_of(more, deletes_entity)) return std::nullopt;
  if (c_deleted_a_pin && std::ranges::any_of(more, [](const OpCodes& op) {
        const auto* route = std::get_if<OpCodes::Route>(&op.op);
        return route != nullptr && std::holds_alternative<OpCodes::Route::Crud::Create>(route->crud.action);
      }))
    return std::nullopt;
  auto next = folded(rev_, more);
  if (!next) return std::nullopt;
  return std::move(*next);
}

std::expected<Document, FoldError> Document::folded(Rev rev, std::span<const OpCodes> ops) const {
  // The stamp is drawn before anything is checked: a refused fold uses one up.
  Document next(rev, DocStamp::next(), ids_, content_);

  Fold fold(next.content_, next.ids_);
  for (const OpCodes& op : ops)
    if (auto error = fold.apply(op)) return std::unexpected(std::move(*error));
  fold.finish();
  if (auto error = fold.check_deleted_pins()) return std::unexpected(std::move(*error));

  Validation validation(next.content_);
  for (const OpCodes& op : ops)
    if (auto error = validation.check(op)) return std::unexpected(std::move(*error));
  return next;
}

bool deletes_pin(std::span<const OpCodes> ops) {
  return std::ranges::any_of(ops, [](const OpCodes& op) {
    const auto* pin = std::get_if<OpCodes::Pin>(&op.op);
    return pin != nullptr && is_delete(*pin);
  });
}

}  // namespace quernel::doc
