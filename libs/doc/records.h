#pragma once
// The seven entity records, and the record type of each kind.

#include "doc/area.h"
#include "doc/block.h"
#include "doc/image.h"
#include "doc/kinds.h"
#include "doc/pin.h"
#include "doc/route.h"
#include "doc/route_label.h"
#include "doc/text.h"

namespace quernel::doc {

template <EntityKind K>
struct KindRecord;
template <>
struct KindRecord<BlockKind> {
  using type = Block;
};
template <>
struct KindRecord<PinKind> {
  using type = Pin;
};
template <>
struct KindRecord<RouteKind> {
  using type = Route;
};
template <>
struct KindRecord<RouteLabelKind> {
  using type = RouteLabel;
};
template <>
struct KindRecord<TextKind> {
  using type = Text;
};
template <>
struct KindRecord<AreaKind> {
  using type = Area;
};
template <>
struct KindRecord<ImageKind> {
  using type = Image;
};

template <EntityKind K>
using record_t = typename KindRecord<K>::type;

}  // namespace quernel::doc
