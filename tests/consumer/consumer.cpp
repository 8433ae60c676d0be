// A host in miniature, built against the installed package: it loads a
// document file, stamps one block through an edit and folds it, routes a
// wire around that block and shapes a word in an embedded face. Every step
// goes through the public headers; the program exits 0 when all of it holds.

#include <cstdio>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/commit.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/content_path.h"
#include "editor/edit/create.h"
#include "editor/edit/scope.h"
#include "editor/shape/from_document.h"
#include "editor/shape/obstacles.h"
#include "router/builder.h"
#include "router/direction.h"
#include "store/document_file.h"
#include "text/shaper.h"

namespace {

using namespace quernel;

// A sheet holding two blocks side by side, 20 cells apart.
constexpr std::string_view kSample = R"({"version":3,"name":"Sample","top":"b1",
 "blocks":{"b1":{"rect":{"size":{"w":60,"h":40}},"title":{"name":"Sheet"}},
           "b2":{"parent":"b1","rect":{"top_left":{"x":2,"y":10},"size":{"w":6,"h":4}}},
           "b3":{"parent":"b1","rect":{"top_left":{"x":30,"y":10},"size":{"w":6,"h":4}}}}})";

constexpr doc::BlockId kSheet{1};
constexpr doc::BlockId kStamped{4};

int failed(const char* what) {
  std::fprintf(stderr, "consumer: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  auto loaded = store::document_file::parse(kSample, "sample.json");
  if (!loaded) return failed("the sample document did not read");
  const doc::Document& document = *loaded;
  if (editor::content_path::to_string(document, std::vector{kSheet}) != "Sheet") return failed("content path");

  // Stamp a block between the two, straight across the way from one to the other.
  doc::DocIndex index;
  const auto proof = editor::edit::UnlockedScope::of(document, editor::edit::Scope::of_block(kSheet));
  if (!proof) return failed("the sheet takes no blocks");
  doc::CommitBuilder builder{"add_block", {}};
  editor::edit::block(index.view(document), *proof, kStamped, geom::Rect{{210, 90}, {300, 240}}, builder);
  auto commit = std::move(builder).seal();
  if (!commit) return failed("the stamp pushed nothing");
  const auto folded = document.try_apply(*commit);
  if (!folded) return failed("the stamp did not fold");
  if (folded->block(kStamped) == nullptr) return failed("the stamped block is missing");

  // Route from the right of b2 to the left of b3 around every block of the sheet.
  const doc::DocView view = index.view(*folded);
  std::vector<std::pair<editor::shape::ShapeId, editor::shape::ShapeRef>> shapes;
  for (const doc::BlockId id : view.index.scope(kSheet)->children)
    if (auto shape = editor::shape::block_shape(view, id))
      shapes.emplace_back(editor::shape::ShapeId::rect(id), editor::shape::ShapeRef{std::move(*shape)});
  const auto obstacles = editor::shape::obstacle_rects_overridden(std::move(shapes), {});
  if (obstacles.size() != 3) return failed("three obstacles expected");
  router::RouterNGBuilder problem;
  for (const router::Block& b : obstacles) problem.add_block(b.x0, b.y0, b.x1, b.y1);
  const router::Point from = router::point(10, 12);
  const router::Point to = router::point(28, 12);
  problem.points = {from, to};
  router::ClosedRouter router = std::move(problem).build_closed();
  const router::LegPath leg = router.route_leg(from.x.value, from.y.value, to.x.value, to.y.value,
                                               router::Direction::Right);
  if (leg.points.size() < 3 || leg.points.front() != from || leg.points.back() != to)
    return failed("the wire does not join its ends around the block");
  for (std::size_t i = 1; i < leg.points.size(); ++i) {
    const router::Point a = leg.points[i - 1];
    const router::Point b = leg.points[i];
    if (router.is_wire_blocked(a.x.value, a.y.value, b.x.value, b.y.value)) return failed("the wire crosses a block");
  }

  // The faces are compiled into the library.
  const auto shaper = text::Shaper::create(0);
  if (!shaper) return failed("no embedded face");
  const auto glyphs = shaper->shape("quernel");
  if (glyphs.size() != 7 || glyphs.front().x_advance <= 0.0f) return failed("the word did not shape");

  std::printf("consumer: loaded, folded revision %llu, routed %zu points, shaped %zu glyphs\n",
              static_cast<unsigned long long>(folded->rev().value), leg.points.size(), glyphs.size());
  return 0;
}
