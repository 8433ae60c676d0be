#pragma once
// One change to a document: create, patch or delete one entity, change the
// title block, or file an asset. Edits push op-codes; only the fold
// interprets them.

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "doc/asset.h"
#include "doc/crud.h"
#include "doc/entity_ref.h"
#include "doc/patches.h"
#include "doc/records.h"

namespace quernel::doc {

struct TitleBlockUpdate {
  // Sets the title-block name.
  struct Name {
    std::string value;
    friend bool operator==(const Name&, const Name&) = default;
  };
  // Sets the top block; 0 clears it.
  struct Top {
    BlockId value;
    friend bool operator==(Top, Top) = default;
  };
  using Change = std::variant<Name, Top>;

  Change change;

  template <class T>
    requires std::constructible_from<Change, T&&>
  TitleBlockUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  friend bool operator==(const TitleBlockUpdate&, const TitleBlockUpdate&) = default;
};

// The op-code of one entity kind: the id beside what happens to it.
template <EntityKind K>
struct EntityOp {
  using Kind = K;
  using Record = record_t<K>;
  using Update = update_t<K>;
  using Crud = doc::Crud<Record, Update>;

  Id<K> id;
  Crud crud;

  EntityOp(Id<K> entity, Crud action) : id(entity), crud(std::move(action)) {}
  // Builds what happens to the entity in place (a Create, Update or Delete).
  template <class T, class... Args>
  EntityOp(Id<K> entity, std::in_place_type_t<T> type, Args&&... args)
      : id(entity), crud(type, std::forward<Args>(args)...) {}

  friend bool operator==(const EntityOp&, const EntityOp&) = default;
};

struct OpCodes {
  struct Document {
    TitleBlockUpdate update;
    friend bool operator==(const Document&, const Document&) = default;
  };
  using Block = EntityOp<BlockKind>;
  using Pin = EntityOp<PinKind>;
  using Route = EntityOp<RouteKind>;
  using RouteLabel = EntityOp<RouteLabelKind>;
  using Text = EntityOp<TextKind>;
  using Area = EntityOp<AreaKind>;
  using Image = EntityOp<ImageKind>;
  // Files the payload under the hash given (the fold checks that they agree).
  struct Asset {
    AssetHash hash;
    doc::Asset asset;
    friend bool operator==(const Asset&, const Asset&) = default;
  };
  using Op = std::variant<Document, Block, Pin, Route, RouteLabel, Text, Area, Image, Asset>;

  Op op;

  template <class T>
    requires std::constructible_from<Op, T&&>
  OpCodes(T&& alternative) : op(std::forward<T>(alternative)) {}
  // Builds the alternative in place.
  template <class T, class... Args>
  explicit OpCodes(std::in_place_type_t<T> type, Args&&... args) : op(type, std::forward<Args>(args)...) {}
  friend bool operator==(const OpCodes&, const OpCodes&) = default;

  // What the op-code touches.
  EntityRef target() const;
  // "block b3 create", "document update", "asset <hex> create".
  std::string narrate() const;
};

// Short spellings of the op-codes edits push.
namespace op {

// (Built in place: besides saving moves, this keeps g++ 12 from false
// maybe-uninitialized warnings about moved variants under sanitizers.)
template <EntityKind K>
OpCodes create(Id<K> id, record_t<K> record) {
  using Crud = typename EntityOp<K>::Crud;
  return OpCodes(std::in_place_type<EntityOp<K>>, id, std::in_place_type<typename Crud::Create>, std::move(record));
}
// Creates the entity with a record already shared, without copying it.
template <EntityKind K>
OpCodes create(Id<K> id, std::shared_ptr<const record_t<K>> record) {
  using Crud = typename EntityOp<K>::Crud;
  return OpCodes(std::in_place_type<EntityOp<K>>, id, std::in_place_type<typename Crud::Create>, std::move(record));
}
template <EntityKind K>
OpCodes update(Id<K> id, std::type_identity_t<update_t<K>> patch) {
  using Crud = typename EntityOp<K>::Crud;
  return OpCodes(std::in_place_type<EntityOp<K>>, id, std::in_place_type<typename Crud::Update>, std::move(patch));
}
template <EntityKind K>
OpCodes remove(Id<K> id) {
  using Crud = typename EntityOp<K>::Crud;
  return OpCodes(std::in_place_type<EntityOp<K>>, id, std::in_place_type<typename Crud::Delete>);
}
inline OpCodes title_name(std::string name) { return OpCodes::Document{TitleBlockUpdate::Name{std::move(name)}}; }
inline OpCodes title_top(BlockId top) { return OpCodes::Document{TitleBlockUpdate::Top{top}}; }
inline OpCodes file_asset(AssetHash hash, Asset asset) { return OpCodes::Asset{hash, std::move(asset)}; }

}  // namespace op

std::string debug_text(const TitleBlockUpdate& update);
std::string debug_text(const OpCodes& op);

}  // namespace quernel::doc
