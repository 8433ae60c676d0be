/*
 * Compares and prints document contents. Equality checks version, title block and assets, then
 * runs same_records for each entity kind through for_each_kind. debug_text prints each map through
 * debug_map as a braced list of key: value pairs.
 */
#include "doc/content.h"

#include <fmt/format.h>

#include "base/debug_struct.h"

namespace quernel::doc {
namespace {

template <EntityKind K>
bool same_records(const RecordMap<K>& a, const RecordMap<K>& b) {
  // Equal pointers settle a pair without touching the records. Otherwise the records are compared
  // by value, so separate but equal records still match.
  return a.equal(b, [](const auto& x, const auto& y) { return x == y || *x == *y; });
}

template <class Map, class Fn>
std::string debug_map(const Map& map, Fn&& value_text) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : map) {
    // The separator goes before every entry but the first, so two entries print as "{k1: v1, k2:
    // v2}" and an empty map as "{}".
    out += first ? "" : ", ";
    first = false;
    out += debug_text(key);
    out += ": ";
    out += value_text(value);
  }
  return out + "}";
}

template <EntityKind K>
std::string debug_records(const RecordMap<K>& map) {
  return debug_map(map, [](const auto& record) { return debug_text(*record); });
}

}  // namespace

bool operator==(const Content& a, const Content& b) {
  bool same = a.version == b.version && a.title_block == b.title_block &&
              a.assets.equal(b.assets, [](const Asset& x, const Asset& y) { return x == y; });
  // The flag is chained with &&, so once one kind differs, the later kinds skip their comparison.
  for_each_kind([&]<class K>() { same = same && same_records<K>(a.records<K>(), b.records<K>()); });
  return same;
}

std::string debug_text(FormatVersion version) { return fmt::format("FormatVersion({})", version.value); }

std::string debug_text(const Content& content) {
  return base::DebugStruct("Content")
      .field("version", debug_text(content.version))
      .field("title_block", debug_text(content.title_block))
      .field("blocks", debug_records<BlockKind>(content.blocks))
      .field("pins", debug_records<PinKind>(content.pins))
      .field("routes", debug_records<RouteKind>(content.routes))
      .field("route_labels", debug_records<RouteLabelKind>(content.route_labels))
      .field("texts", debug_records<TextKind>(content.texts))
      .field("areas", debug_records<AreaKind>(content.areas))
      .field("images", debug_records<ImageKind>(content.images))
      .field("assets", debug_map(content.assets, [](const Asset& asset) { return debug_text(asset); }))
      .finish();
}

}  // namespace quernel::doc
