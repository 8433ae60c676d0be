#pragma once
// A self-contained copy of a selection: the records of everything deleting
// the selection would remove, under their own ids, and the picture payloads
// they name. What the clipboard carries and a paste lands.

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "doc/asset.h"
#include "doc/id.h"
#include "doc/records.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

struct Closure;

// The names of a snapshot's lists in their order: the seven kinds in
// doc::for_each_kind order, then the payloads. The envelope keys the lists
// by them.
inline constexpr std::array<std::string_view, 8> kSnapshotLists = {"blocks", "pins",  "routes", "labels",
                                                                   "texts",  "areas", "images", "assets"};

struct Snapshot {
  template <doc::EntityKind K>
  using Entries = std::vector<std::pair<doc::Id<K>, doc::record_t<K>>>;

  // Owned copies of the records. As taken by `of`, each id stands once and
  // the lists keep the closure's order; a snapshot read from text holds
  // whatever the text listed, repeats and dangling references included.
  Entries<doc::BlockKind> blocks;
  Entries<doc::PinKind> pins;
  Entries<doc::RouteKind> routes;
  Entries<doc::RouteLabelKind> labels;
  Entries<doc::TextKind> texts;
  Entries<doc::AreaKind> areas;
  Entries<doc::ImageKind> images;
  // The payloads the blocks' icons and the images name, without their
  // hashes (Asset::hash gives them). The bytes are shared, never copied.
  // As taken by `of`: each once, by ascending hash.
  std::vector<doc::Asset> assets;

  friend bool operator==(const Snapshot&, const Snapshot&) = default;

  // The list of one kind, for code written once over all seven (see
  // doc::for_each_kind, whose order is the lists' order).
  template <doc::EntityKind K>
  Entries<K>& entries() {
    return entries_of<K>(*this);
  }
  template <doc::EntityKind K>
  const Entries<K>& entries() const {
    return entries_of<K>(*this);
  }

  // Copies what the closure names and the document holds, kind by kind in
  // the closure's order (ids the document lacks are skipped), then every
  // payload the copied blocks' icons (the all-zero hash of a block without
  // one included) and the copied images name that the document holds.
  static Snapshot of(const doc::Document& document, const Closure& closure);

  // No blocks, pins, routes, texts, areas or images; route labels and
  // payloads alone do not count.
  bool is_empty() const;

 private:
  template <doc::EntityKind K, class Self>
  static auto& entries_of(Self& self) {
    if constexpr (std::is_same_v<K, doc::BlockKind>) return self.blocks;
    else if constexpr (std::is_same_v<K, doc::PinKind>) return self.pins;
    else if constexpr (std::is_same_v<K, doc::RouteKind>) return self.routes;
    else if constexpr (std::is_same_v<K, doc::RouteLabelKind>) return self.labels;
    else if constexpr (std::is_same_v<K, doc::TextKind>) return self.texts;
    else if constexpr (std::is_same_v<K, doc::AreaKind>) return self.areas;
    else return self.images;
  }
};

// "Snapshot { blocks: [(b1, Block { .. })], ..., assets: [Svg([60])] }".
std::string debug_text(const Snapshot& snapshot);

}  // namespace quernel::editor::edit
