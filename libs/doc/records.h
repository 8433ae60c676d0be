#pragma once
// The seven entity records, and the record type of each kind. It includes
// the headers of every type the records' fields hold too, so that a host
// reading records needs this one.

#include "doc/area.h"
#include "doc/block.h"
#include "doc/fixed.h"
#include "doc/grid.h"
#include "doc/hash.h"
#include "doc/icon.h"
#include "doc/id.h"
#include "doc/image.h"
#include "doc/kinds.h"
#include "doc/label.h"
#include "doc/non_zero.h"
#include "doc/pin.h"
#include "doc/pin_slot.h"
#include "doc/route.h"
#include "doc/route_label.h"
#include "doc/shared_text.h"
#include "doc/text.h"
#include "doc/values.h"
#include "doc/waypoint.h"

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
