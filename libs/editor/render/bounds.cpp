#include "editor/render/bounds.h"

#include <algorithm>
#include <cmath>

#include "editor/render/shown_line.h"
#include "paint/font.h"

namespace quernel::editor::render {

namespace {

constexpr float kCharWidthFactor = 0.75f;
constexpr float kTitleSize = 15.0f;
constexpr float kTypeSize = 12.75f;
constexpr float kRouteLabelSize = 12.0f;

struct Box {
  float x0, y0, x1, y1;
};

Box grown(Box b, float by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

geom::Rect to_rect(Box b) { return {{b.x0, b.y0}, {b.x1, b.y1}}; }

// A visible title (empty or not) may stick out on both sides and sits one
// line above or below, whatever its side.
Box with_title(Box a, const doc::Label& title) {
  if (title.hidden) return a;
  const float e = std::fmax(0.0f, (estimated_width(capped(title.name), kTitleSize) - (a.x1 - a.x0)) / 2.0f);
  return {a.x0 - e, a.y0 - kTitleSize, a.x1 + e, a.y1 + kTitleSize};
}

}  // namespace

std::uint64_t char_count(std::string_view text) {
  std::uint64_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

float estimated_width(std::string_view text, float size) {
  return static_cast<float>(char_count(text)) * size * kCharWidthFactor;
}

float width_bound(std::string_view text, float size) {
  // ASCII is bounded by its own widest; any other character by the widest
  // glyph there is (a lead byte starts each).
  std::uint64_t ascii = 0;
  std::uint64_t other = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) ++ascii;
    else if ((byte & 0xC0) != 0x80) ++other;
  }
  const double ems = static_cast<double>(ascii) * paint::font::WIDEST_ASCII_ADVANCE_EM +
                     static_cast<double>(other) * paint::font::WIDEST_ADVANCE_EM_ANY_FACE;
  return static_cast<float>(ems * size) + 1.0f;
}

float height_bound(std::string_view text, float size) {
  const auto rows = static_cast<double>(std::count(text.begin(), text.end(), '\n')) + 1.0;
  return static_cast<float>(rows * paint::font::TALLEST_ROW_EM_ANY_FACE * size) + 1.0f;
}

geom::Vec2 size_bound(std::string_view text, float size) { return {width_bound(text, size), height_bound(text, size)}; }

geom::Rect labelled_bounds(const geom::Rect& r, const doc::Label* title, const doc::Label* type) {
  Box a{r.min.x, r.min.y, r.max.x, r.max.y};
  if (title != nullptr) a = with_title(a, *title);
  if (type != nullptr && !type->hidden && !type->name.empty()) {
    const float e = estimated_width(capped(type->name), kTypeSize) - (a.x1 - a.x0);
    a = {a.x0, a.y0 - kTypeSize, a.x1 + std::fmax(0.0f, e), a.y1};
  }
  return to_rect(grown(a, BOUNDS_MARGIN));
}

geom::Rect route_bounds(const RouteRef& route, const presentation::RouteGeometry& geometry) {
  const auto points = geometry.points();
  Box box{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const geom::Pos2 p : points) {
    box.x0 = std::fmin(box.x0, p.x);
    box.y0 = std::fmin(box.y0, p.y);
    box.x1 = std::fmax(box.x1, p.x);
    box.y1 = std::fmax(box.y1, p.y);
  }
  if (!route.labels.empty()) {
    // An unnamed wire shows placeholders at its labels; the estimate keeps
    // to the name and so widens such a wire only vertically.
    const float half = estimated_width(capped(route.route->name), kRouteLabelSize) / 2.0f;
    box = {box.x0 - half, box.y0 - kRouteLabelSize, box.x1 + half, box.y1 + kRouteLabelSize};
  }
  return to_rect(grown(box, BOUNDS_MARGIN));
}

}  // namespace quernel::editor::render
