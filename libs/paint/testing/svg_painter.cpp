/*
 * Renders a list of draw operations as an SVG document for inspecting test output. to_svg builds a
 * Painter over the options, which writes the header and a background rect for the options' area,
 * then visits each op in order and appends one element per op. Text is drawn glyph by glyph from
 * the options' layout function when one is set, else as a single text element. show_boxes adds
 * dashed outlines for text boxes and markers for points.
 */
#include "paint/testing/svg_painter.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "base/utf8.h"
#include "paint/unicode.h"

namespace quernel::paint::testing {
namespace {

// Replaces &, <, > and " with entities for use in text content and double-quoted attribute values;
// other bytes are copied as they are.
std::string escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A premultiplied colour as SVG paint and opacity attributes.
std::string paint_attributes(std::string_view property, std::uint32_t rgba) {
  // Alpha is the top byte; red, green and blue sit at shifts 0, 8 and 16. Zero alpha becomes
  // "none", which also keeps the division below from dividing by zero.
  const unsigned a = rgba >> 24;
  if (a == 0) return fmt::format(R"({}="none")", property);
  const auto channel = [&](unsigned shift) {
    // Undoes premultiplication with rounding, clamped to 255: with alpha 128, a stored 64 gives
    // (64 × 255 + 64) / 128 = 128.
    return std::min(255u, (((rgba >> shift) & 0xFF) * 255 + a / 2) / a);
  };
  return fmt::format(R"({}="#{:02x}{:02x}{:02x}" {}-opacity="{:.3f}")", property, channel(0),
                     channel(8), channel(16), property, a / 255.0);
}

std::string points_text(std::span<const geom::Pos2> points) {
  std::string out;
  for (const geom::Pos2 p : points) out += fmt::format("{},{} ", p.x, p.y);
  // Drops the space after the last "x,y" pair; no points give an empty string.
  if (!out.empty()) out.pop_back();
  return out;
}

std::string base64(std::span<const std::uint8_t> bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Whole three-byte groups become four characters each; the loop stops with 0, 1 or 2 bytes left
  // over.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += alphabet[v >> 6 & 63];
    out += alphabet[v & 63];
  }
  // One byte left gives two characters and "==", two bytes give three characters and "="; 4 bytes
  // in all come out as 8 characters.
  if (i + 1 == bytes.size()) {
    const unsigned v = bytes[i] << 16;
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8;
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += alphabet[v >> 6 & 63];
    out += '=';
  }
  return out;
}

class Painter {
 public:
  explicit Painter(const SvgOptions& options) : options_(options) {}

  // The viewBox equals the area, so op coordinates are used as they stand. out_ is moved out at
  // the end, so each Painter produces one document.
  std::string finish(std::span<const DrawOp> ops) {
    const geom::Rect& a = options_.area;
    out_ += fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="{} {} {} {}">)"
        "\n",
        a.width(), a.height(), a.min.x, a.min.y, a.width(), a.height());
    out_ += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="{}"/>)"
                        "\n",
                        a.min.x, a.min.y, a.width(), a.height(), options_.background);
    for (const DrawOp& op : ops) std::visit([&](const auto& o) { paint(o); }, op);
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  void text_box(const geom::Rect& r) {
    if (!options_.show_boxes) return;
    out_ += fmt::format(
        R"(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="#86e1fc" stroke-opacity="0.35" stroke-width="0.5" stroke-dasharray="2 2"/>)"
        "\n",
        r.min.x, r.min.y, r.width(), r.height());
  }

  // The text's rows from `corner`, each glyph where the layout put it.
  void text_rows(std::string_view text, const FontSpec& font, float wrap, geom::Pos2 corner,
                 std::uint32_t color) {
    // Without a layout function, the whole text goes into one element, with its baseline put at
    // 0.8 × font size below the corner.
    if (!options_.layout) {
      out_ += fmt::format(R"(<text font-family="{}" font-size="{}" {} x="{}" y="{}">{}</text>)"
                          "\n",
                          escape(options_.font_family), font.size, paint_attributes("fill", color),
                          corner.x, corner.y + font.size * 0.8f, escape(text));
      return;
    }
    // One element per glyph: viewers differ in honouring lists of x
    // positions, and the viewer's face is not the engine's.
    const Layout layout = options_.layout(text, font, wrap);
    out_ += fmt::format(R"(<g font-family="{}" font-size="{}" {}>)"
                        "\n",
                        escape(options_.font_family), font.size, paint_attributes("fill", color));
    // Each glyph is placed at corner + row position + glyph offset, as the layout gave them.
    for (const Row& row : layout.rows) {
      for (const Glyph& g : row.glyphs) {
        // Bytes below 0x20 and DEL are skipped.
        if (g.ch < 0x20 || g.ch == 0x7F) continue;  // control characters draw nothing
        std::string utf8;
        base::append_utf8(utf8, g.ch);
        out_ += fmt::format(R"(<text x="{}" y="{}">{}</text>)"
                            "\n",
                            corner.x + row.pos.x + g.x, corner.y + row.pos.y + g.y, escape(utf8));
      }
    }
    out_ += "</g>\n";
  }

  void paint(const TextOp& op) {
    text_box(op.rect);
    text_rows(op.text, op.font, WorldPx::UNBOUNDED, op.rect.min, op.color);
  }

  void paint(const WrappedTextOp& op) {
    text_box(op.rect);
    text_rows(op.text, op.font, op.wrap, op.rect.min, op.color);
  }

  // Translating to the corner and rotating 90 degrees clockwise lets the rows and the box be drawn
  // from (0, 0) in the text's unturned frame.
  void paint(const TurnedTextOp& op) {
    out_ += fmt::format(R"x(<g transform="translate({} {}) rotate(90)">)x"
                        "\n",
                        op.corner.x, op.corner.y);
    text_box({{0, 0}, {op.size.x, op.size.y}});
    text_rows(op.text, op.font, WorldPx::UNBOUNDED, {0, 0}, op.color);
    out_ += "</g>\n";
  }

  void paint(const PathOp& op) {
    out_ += fmt::format(
        R"(<polyline points="{}" fill="none" {} stroke-width="{}" stroke-linejoin="round"/>)"
        "\n",
        points_text(op.points), paint_attributes("stroke", op.color), op.width);
  }

  void paint(const PolygonOp& op) {
    out_ += fmt::format(R"(<polygon points="{}" {} {} stroke-width="{}"/>)"
                        "\n",
                        points_text(op.points), paint_attributes("fill", op.fill),
                        paint_attributes("stroke", op.stroke), op.width);
  }

  void paint(const RectOp& op) {
    // Taking the smaller corner and absolute sizes keeps width and height non-negative, since SVG
    // does not render a rect with a negative size.
    const float x = std::fmin(op.rect.min.x, op.rect.max.x);
    const float y = std::fmin(op.rect.min.y, op.rect.max.y);
    out_ += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="none" {} stroke-width="{}"/>)"
                        "\n",
                        x, y, std::fabs(op.rect.width()), std::fabs(op.rect.height()),
                        paint_attributes("stroke", op.color), op.width);
  }

  void paint(const DiscOp& op) {
    out_ += fmt::format(R"(<circle cx="{}" cy="{}" r="{}" {} {} stroke-width="{}"/>)"
                        "\n",
                        op.center.x, op.center.y, op.radius, paint_attributes("fill", op.fill),
                        paint_attributes("stroke", op.stroke), op.width);
  }

  void paint(const PointOp& op) {
    // A point paints nothing; it is marked only when boxes are shown.
    if (!options_.show_boxes) return;
    out_ += fmt::format(R"(<circle cx="{}" cy="{}" r="1" fill="#ff00ff" fill-opacity="0.6"/>)"
                        "\n",
                        op.pos.x, op.pos.y);
  }

  void paint(const ImageOp& op) {
    const char* type = op.picture.format == PictureFormat::Png ? "image/png" : "image/svg+xml";
    // The picture is embedded as a base64 data URI, stretched to the rect without keeping its
    // aspect ratio.
    out_ += fmt::format(
        R"(<image x="{}" y="{}" width="{}" height="{}" preserveAspectRatio="none" href="data:{};base64,{}"/>)"
        "\n",
        op.rect.min.x, op.rect.min.y, op.rect.width(), op.rect.height(), type,
        base64(op.picture.data()));
  }

  // Held by reference: the Painter must not outlive the options, as holds in to_svg, where it is a
  // temporary.
  const SvgOptions& options_;
  std::string out_;
};

}  // namespace

std::string to_svg(std::span<const DrawOp> ops, const SvgOptions& options) {
  return Painter(options).finish(ops);
}

}  // namespace quernel::paint::testing
