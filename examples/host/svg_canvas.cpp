#include "svg_canvas.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "paint/anchor.h"

namespace example {
namespace {

using namespace quernel;

// The stock theme names one family, "Canvas", for all six text styles: the
// text was measured in the Roboto face (the shaper this host made, face 0),
// so the picture asks for Roboto.
constexpr std::string_view FONT_FAMILY = "Roboto, DejaVu Sans, sans-serif";

// A premultiplied RGBA colour as an SVG paint and opacity attribute pair.
std::string paint_attr(std::string_view name, std::uint32_t rgba) {
  const unsigned a = rgba >> 24;
  if (a == 0) return fmt::format(" {}=\"none\"", name);
  const auto channel = [&](unsigned shift) { return (((rgba >> shift) & 0xffu) * 255u + a / 2u) / a; };
  return fmt::format(" {}=\"#{:02x}{:02x}{:02x}\" {}-opacity=\"{:.3f}\"", name, channel(0), channel(8), channel(16),
                     name, a / 255.0);
}

// How a character of text stands in XML: the five markup characters as
// entities, control characters XML 1.0 cannot hold as a blank.
std::string_view xml_form(const char& c) {
  if (c == '&') return "&amp;";
  if (c == '<') return "&lt;";
  if (c == '>') return "&gt;";
  if (c == '"') return "&quot;";
  if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') return " ";
  return {&c, 1};
}

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char& c : text) out += xml_form(c);
  return out;
}

std::string base64(std::span<const std::uint8_t> bytes) {
  static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = std::uint32_t{bytes[i]} << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += ALPHABET[n >> 18 & 63];
    out += ALPHABET[n >> 12 & 63];
    out += i + 1 < bytes.size() ? ALPHABET[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? ALPHABET[n & 63] : '=';
  }
  return out;
}

std::string points_attr(std::span<const geom::Pos2> points) {
  std::string out;
  for (const geom::Pos2 p : points) out += fmt::format("{}{:.2f},{:.2f}", out.empty() ? "" : " ", p.x, p.y);
  return out;
}

// Lines of a text, each one below the last, lined up in the box on the
// side the op's anchor names: a centred title's lines centred, as
// paint::row_left places the rows of the engine's layout (a host that
// paints glyphs shifts each row by it; SVG lines itself up by
// text-anchor). Wrapped text is drawn as its own line feeds only; a host
// with a text engine breaks rows as the recording's layout did.
void text_lines(std::string& out, std::string_view text, const geom::Rect& box, float size, std::uint32_t color,
                paint::Anchor anchor, std::string_view transform = {}) {
  float x = box.min.x;
  std::string_view align = "";
  if (anchor.horizontal() == 1) {
    x = (box.min.x + box.max.x) / 2.0f;
    align = " text-anchor=\"middle\"";
  } else if (anchor.horizontal() != 0) {
    x = box.max.x;
    align = " text-anchor=\"end\"";
  }
  float y = box.min.y + size * 0.93f;  // the face's ascent, near enough
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t feed = std::min(text.find('\n', start), text.size());
    out += fmt::format("<text x=\"{:.2f}\" y=\"{:.2f}\" font-size=\"{:.2f}\"{}{}{}>{}</text>\n", x, y, size, align,
                       paint_attr("fill", color), transform, escaped(text.substr(start, feed - start)));
    y += size * 1.17f;
    start = feed + 1;
  }
}

struct OpWriter {
  std::string& out;

  void operator()(const paint::TextOp& op) const {
    text_lines(out, op.text, op.rect, op.font.size, op.color, op.anchor);
  }
  void operator()(const paint::WrappedTextOp& op) const {
    text_lines(out, op.text, op.rect, op.font.size, op.color, op.anchor);
  }
  void operator()(const paint::TurnedTextOp& op) const {
    // Drawn unturned at the corner, then turned a quarter clockwise about it.
    const std::string turn = fmt::format(" transform=\"rotate(90 {:.2f} {:.2f})\"", op.corner.x, op.corner.y);
    text_lines(out, op.text, geom::Rect{op.corner, op.corner}, op.font.size, op.color, paint::TOP_LEFT, turn);
  }
  void operator()(const paint::PathOp& op) const {
    if (op.points.size() < 2) return;
    out += fmt::format("<polyline points=\"{}\" fill=\"none\"{} stroke-width=\"{:.2f}\"/>\n", points_attr(op.points),
                       paint_attr("stroke", op.color), op.width);
  }
  void operator()(const paint::PolygonOp& op) const {
    out += fmt::format("<polygon points=\"{}\"{}{} stroke-width=\"{:.2f}\"/>\n", points_attr(op.points),
                       paint_attr("fill", op.fill), paint_attr("stroke", op.stroke), op.width);
  }
  void operator()(const paint::RectOp& op) const {
    out += fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\" fill=\"none\"{} "
                       "stroke-width=\"{:.2f}\"/>\n",
                       op.rect.min.x, op.rect.min.y, op.rect.max.x - op.rect.min.x, op.rect.max.y - op.rect.min.y,
                       paint_attr("stroke", op.color), op.width);
  }
  void operator()(const paint::DiscOp& op) const {
    out += fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.2f}\"{}{} stroke-width=\"{:.2f}\"/>\n", op.center.x,
                       op.center.y, op.radius, paint_attr("fill", op.fill), paint_attr("stroke", op.stroke), op.width);
  }
  void operator()(const paint::PointOp&) const {}  // counts in bounds, paints nothing
  void operator()(const paint::ImageOp& op) const {
    const std::string_view type = op.picture.format == paint::PictureFormat::Svg ? "image/svg+xml" : "image/png";
    out += fmt::format("<image x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\" "
                       "preserveAspectRatio=\"none\" href=\"data:{};base64,{}\"/>\n",
                       op.rect.min.x, op.rect.min.y, op.rect.max.x - op.rect.min.x, op.rect.max.y - op.rect.min.y, type,
                       base64(op.picture.data()));
  }
};

}  // namespace

std::string to_svg(std::span<const paint::DrawOp> ops, const Overlay& overlay, const SvgPage& page) {
  const geom::Rect a = page.area;
  std::string out = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"{:.2f} {:.2f} {:.2f} {:.2f}\" width=\"{:.0f}\" "
      "height=\"{:.0f}\" font-family=\"{}\">\n<title>{}</title>\n",
      a.min.x, a.min.y, a.max.x - a.min.x, a.max.y - a.min.y, a.max.x - a.min.x, a.max.y - a.min.y, FONT_FAMILY,
      escaped(page.title));
  out += fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"100%\" height=\"100%\"{}/>\n", a.min.x, a.min.y,
                     paint_attr("fill", page.background));
  const OpWriter writer{out};
  for (const paint::DrawOp& op : ops) std::visit(writer, op);
  for (const paint::PathOp& path : overlay.paths) writer(path);
  for (const paint::DiscOp& disc : overlay.discs) writer(disc);
  out += "</svg>\n";
  return out;
}

}  // namespace example
