#pragma once
// The serialisable body of a document: its format version, the title block,
// the seven entity maps keyed by id and the assets keyed by hash.
//
// The maps share their structure between copies (PersistentMap) and hold
// each record behind a shared pointer, so copying a Content copies no record
// and no asset payload.

#include <cstdint>
#include <memory>
#include <string>

#include "doc/asset.h"
#include "doc/persistent_map.h"
#include "doc/records.h"
#include "doc/title_block.h"

namespace quernel::doc {

struct FormatVersion {
  std::uint32_t value = 0;
  friend constexpr auto operator<=>(FormatVersion, FormatVersion) = default;
};

// The newest format this build reads, and the one the documents it makes carry.
inline constexpr FormatVersion NEWEST_FORMAT_VERSION{3};

// Records of one kind by ascending id.
template <EntityKind K>
using RecordMap = PersistentMap<Id<K>, std::shared_ptr<const record_t<K>>>;
// Assets by ascending hash bytes.
using AssetMap = PersistentMap<AssetHash, Asset>;

struct Content {
  FormatVersion version = NEWEST_FORMAT_VERSION;
  TitleBlock title_block{};
  RecordMap<BlockKind> blocks{};
  RecordMap<PinKind> pins{};
  RecordMap<RouteKind> routes{};
  RecordMap<RouteLabelKind> route_labels{};
  RecordMap<TextKind> texts{};
  RecordMap<AreaKind> areas{};
  RecordMap<ImageKind> images{};
  AssetMap assets{};

  template <EntityKind K>
  RecordMap<K>& records() {
    return records_of<K>(*this);
  }
  template <EntityKind K>
  const RecordMap<K>& records() const {
    return records_of<K>(*this);
  }

  // Files a record under its id, replacing any record there.
  template <EntityKind K>
  void put(Id<K> id, record_t<K> record) {
    records<K>().set(id, std::make_shared<const record_t<K>>(std::move(record)));
  }

  // Same version and title block; the maps equal entry by entry, records
  // and assets compared by value.
  friend bool operator==(const Content& a, const Content& b);

 private:
  template <EntityKind K, class Self>
  static auto& records_of(Self& self) {
    return kind_member<K>(self, &Content::blocks, &Content::pins, &Content::routes, &Content::route_labels,
                          &Content::texts, &Content::areas, &Content::images);
  }
};

std::string debug_text(FormatVersion version);
std::string debug_text(const Content& content);

}  // namespace quernel::doc
