// fuzz-seconds: 20
// Records come from documents and are untrusted: drawing and measuring a
// block with its pins, a port, a text box, an area and a wire built from any
// names, geometry and drag offsets, in every drawing state, must neither
// crash nor read out of bounds nor hit undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "base/assert.h"
#include "editor/presentation/route.h"
#include "editor/render/bounds.h"
#include "editor/render/route.h"
#include "editor/shape/bounds.h"
#include "editor/shape/obstacles.h"
#include "editor/shape/shape_ref.h"
#include "paint/extent.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "text/shaper.h"

namespace {

using namespace quernel;
using editor::shape::ShapeMode;
using Rec = paint::Recording<text::Shaper>;

// Builds the shaper once per process, on the first call, from face 0 and asserts that creation
// succeeded. Every input then shares that one instance instead of paying for font setup on each
// run.
const text::Shaper& shaper() {
  static const text::Shaper s = [] {
    auto made = text::Shaper::create(0);
    QUERNEL_ASSERT(made, "face 0 is embedded");
    return std::move(*made);
  }();
  return s;
}

// A selector from 0 to 3 picks the kind of value. 0 gives any float the provider can produce, 1
// gives NaN, and 2 or 3 give a whole number from -2000 to 2000, so ordinary offsets come up about
// half the time.
float any_float(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return in.ConsumeFloatingPoint<float>();
    case 1: return std::numeric_limits<float>::quiet_NaN();
    default: return static_cast<float>(in.ConsumeIntegralInRange<int>(-2000, 2000));
  }
}

// The origin takes full signed 32-bit coordinates and the size takes full unsigned 32-bit extents.
// For example, origin 2147483000 plus width 1000 lies past the int32 range.
doc::GridRect any_rect(FuzzedDataProvider& in) {
  return {{in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()},
          {in.ConsumeIntegral<std::uint32_t>(), in.ConsumeIntegral<std::uint32_t>()}};
}

// The label text is at most 40 bytes, the side is drawn only from 0 to 2, and the fraction takes
// any raw 64-bit value.
doc::Label any_label(FuzzedDataProvider& in) {
  return {in.ConsumeRandomLengthString(40), static_cast<doc::LabelSide>(in.ConsumeIntegralInRange<int>(0, 2)),
          doc::FracVal{in.ConsumeIntegral<std::int64_t>()}, in.ConsumeBool()};
}

// The offset and the corner are consumed before the mode selector, so the bytes that set the mode
// sit at the same place whichever mode is chosen. The pin is passed in so that a pin drag may name
// an existing pin or none.
ShapeMode any_mode(FuzzedDataProvider& in, doc::PinId pin) {
  const geom::Vec2 offset{any_float(in), any_float(in)};
  const auto corner = static_cast<editor::render::ResizeMode>(in.ConsumeIntegralInRange<int>(0, 3));
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return ShapeMode::Plain{};
    case 1: return ShapeMode::Hidden{};
    case 2: return ShapeMode::Moved{offset};
    case 3: return ShapeMode::Resized{offset, corner};
    case 4: return ShapeMode::Selected{in.ConsumeBool()};
    case 5: {
      // The target stays empty when the bool is false, which covers a drag that has no drop
      // target.
      std::optional<std::uint32_t> target;
      if (in.ConsumeBool()) target = in.ConsumeIntegral<std::uint32_t>();
      const float dy = any_float(in);
      const auto side = static_cast<editor::render::SideOverride>(in.ConsumeIntegral<std::uint8_t>());
      return ShapeMode::PinDragged{target, pin, dy, side};
    }
    case 6: return ShapeMode::TitleDragged{offset};
    default: return ShapeMode::TypeDragged{offset};
  }
}

// Every shape kind and the route are drawn with the same mode. The route is drawn once for each of
// the two looks, so both the plain path and the path that draws handles run.
template <class R>
void draw_all(const editor::render::DrawContext<R>& ctx, const editor::shape::ShapeRef& block,
              const editor::shape::ShapeRef& port, const editor::shape::ShapeRef& text,
              const editor::shape::ShapeRef& area, const ShapeMode& mode, const editor::render::RouteRef& route,
              const editor::presentation::RouteGeometry& geometry) {
  // The accents stay at their defaults, so the fuzzed drawing state comes only from the mode.
  const editor::presentation::ShapeAccents accents{};
  block.block()->render_ng(mode, ctx);
  block.block()->render_pins_ng(accents, mode, ctx);
  port.port()->render_ng(accents, mode, ctx);
  text.text()->render_ng(mode, ctx);
  area.area()->render_ng(mode, ctx);
  for (const auto look : {editor::render::RouteLook::Plain, editor::render::RouteLook::UnderlaidWithHandles})
    editor::render::render_route(ctx, route, geometry, look, editor::render::LabelFilter::show_all());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);

  doc::Block block_record;
  block_record.rect = any_rect(in);
  block_record.title = any_label(in);
  block_record.type_label = any_label(in);
  block_record.locked = in.ConsumeBool();
  // At most four pins are made. With zero pins the block has no pins and the port record below
  // stays default-built.
  std::vector<doc::Pin> pins(in.ConsumeIntegralInRange<std::size_t>(0, 4));
  std::vector<editor::shape::BlockPin> pin_list;
  for (std::size_t i = 0; i < pins.size(); ++i) {
    doc::Pin& p = pins[i];
    p.name = in.ConsumeRandomLengthString(20);
    p.type_name = in.ConsumeRandomLengthString(20);
    p.tag = in.ConsumeRandomLengthString(10);
    p.tag_hidden = in.ConsumeBool();
    p.slot = {static_cast<doc::PinSide>(in.ConsumeIntegralInRange<int>(0, 1)), in.ConsumeIntegral<std::uint32_t>()};
    p.dir = static_cast<doc::PinDir>(in.ConsumeIntegralInRange<int>(0, 2));
    p.rect = any_rect(in);
    p.flip_lr = in.ConsumeBool();
    p.port_accent = static_cast<doc::Role>(in.ConsumeIntegralInRange<int>(0, 8));
  }
  // This loop runs only after the vector is fully sized, so the pointers into pins stay valid. Ids
  // start at 1, so id 1 names the first pin whenever one exists.
  for (std::size_t i = 0; i < pins.size(); ++i) pin_list.push_back({doc::PinId{static_cast<std::uint32_t>(i + 1)}, &pins[i]});
  // The port is drawn from a copy of the first pin, or from a default pin when the block has none.
  doc::Pin port_record = pins.empty() ? doc::Pin{} : pins.front();

  doc::Text text_record;
  text_record.text = in.ConsumeRandomLengthString(600);
  text_record.pos = {in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
  // The width is built from any uint32, zero included.
  text_record.width = doc::NonZeroU32::make(in.ConsumeIntegral<std::uint32_t>());
  text_record.role = static_cast<doc::Role>(in.ConsumeIntegralInRange<int>(0, 8));
  std::optional<doc::GridSize> extent;
  if (in.ConsumeBool()) extent = doc::GridSize{in.ConsumeIntegral<std::uint32_t>(), in.ConsumeIntegral<std::uint32_t>()};

  doc::Area area_record;
  area_record.rect = any_rect(in);
  area_record.title = any_label(in);

  doc::Route route_record;
  route_record.name = in.ConsumeRandomLengthString(30);
  route_record.waypoints.push_back({{in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()}, true});
  // Zero to six cells are drawn, so the geometry may pass through no cells at all.
  std::vector<doc::GridPoint> cells(in.ConsumeIntegralInRange<std::size_t>(0, 6));
  for (auto& c : cells) c = {in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
  auto geometry = editor::presentation::RouteGeometry::through(cells);
  // Zero to three crossings are added, each with either orientation.
  for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i)
    geometry.crossings.push_back({{in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()},
                                  static_cast<editor::presentation::Orientation>(in.ConsumeIntegralInRange<int>(0, 1))});
  // There is one label with id 1 at a fuzzed fraction, and its raw distance is reused later for
  // sliding.
  const std::vector<editor::render::RouteLabelAt> labels{
      {doc::RouteLabelId{1}, doc::FracVal{in.ConsumeIntegral<std::int64_t>()}}};
  const editor::render::RouteRef route{&route_record, labels};

  const editor::shape::ShapeRef block{editor::shape::BlockShape{pin_list, &block_record, in.ConsumeBool()}};
  const editor::shape::ShapeRef port{editor::shape::PortShape{&port_record, doc::PinId{1}}};
  const editor::shape::ShapeRef text{editor::shape::TextShape{&text_record, extent}};
  const editor::shape::ShapeRef area{editor::shape::AreaShape{&area_record}};
  // A pin id from 0 to 5 covers no pin at 0, each of up to four pins, and ids past the last pin.
  const ShapeMode mode = any_mode(in, doc::PinId{in.ConsumeIntegralInRange<std::uint32_t>(0, 5)});

  const paint::Theme& theme = paint::Theme::stock();
  // The recording scale is 1 to 4, which differs from the context scale used below.
  Rec recording(shaper(), theme.palette, {}, 1.0f + in.ConsumeIntegralInRange<int>(0, 3));
  paint::Extent<Rec> measuring(recording);
  draw_all(editor::render::DrawContext<Rec>{theme, recording, 1.0f}, block, port, text, area, mode, route, geometry);
  // The second pass runs the same calls through the extent wrapper at half scale.
  draw_all(editor::render::DrawContext<paint::Extent<Rec>>{theme, measuring, 0.5f}, block, port, text, area, mode,
           route, geometry);

  const editor::render::DrawContext<Rec> ctx{theme, recording, 1.0f};
  // Each query is asked of every shape kind, including kinds without pins or titles. Each uses pin
  // id 1, and the route name serves as the tag text.
  for (const auto* shape : {&block, &port, &text, &area}) {
    (void)editor::shape::shape_bounds_at(*shape, shape->gui_rect());
    (void)shape->title_anchor();
    (void)shape->pin_stub_rect(doc::PinId{1});
    (void)shape->pin_text_rect(doc::PinId{1}, ctx);
    (void)shape->tag_text_rect_for(doc::PinId{1}, route_record.name, ctx);
  }
  (void)block.block()->anchor_point_with_rect(block.gui_rect(), doc::PinId{1});
  (void)editor::render::route_bounds(route, geometry);
  (void)editor::shape::obstacle_rects_overridden({{editor::shape::ShapeId::rect(doc::BlockId{1}), block}}, {});
  // The probe and the slide vector may hold NaN or extreme values, just as the drag offsets can.
  const geom::Pos2 probe{any_float(in), any_float(in)};
  (void)geometry.hovered_edge_distance(probe);
  (void)geometry.slide_along(labels[0].distance.raw, {any_float(in), any_float(in)});
  return 0;
}
