// fuzz-seconds: 30
// The clipboard envelope on arbitrary text. The reader never crashes, hangs
// or reads out of bounds, and whatever it accepts writes back to text that
// reads as the very same clipboard, or writes nothing (an SVG payload given
// as bytes need not be UTF-8). Whatever it accepts is then landed in an
// existing scope of a sample document (wires, ports, a locked block, and
// the holes a cut under a known nonce left, so that forged cuts may look
// like moves): pasted, pasted as pins and embedded as a document, each
// with the allocator at the document's marks. Every commit folds, and the
// roots a paste returns stand in the folded document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/content.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fixtures/scale.h"
#include "doc/fold_error.h"
#include "doc/op_codes.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/clipboard_boundary.h"
#include "editor/edit/clipboard_cut.h"
#include "editor/edit/clipboard_paste.h"
#include "editor/edit/embed.h"

namespace {

using namespace quernel;
using namespace quernel::editor::edit;

// The nonce the sample's cut carries; the seed corpus holds that cut.
constexpr store::DocumentNonce kSampleNonce{7};

struct Sample {
  doc::Document document;
  std::vector<Scope> scopes;
};

doc::Document folded(const doc::Document& document, doc::CommitBuilder builder) {
  auto commit = std::move(builder).seal();
  if (!commit) return document;
  auto next = document.try_apply(*commit);
  if (!next) std::abort();
  return std::move(*next);
}

// The 2 x 2 scale sample with block 3 locked and block 2 cut away.
const Sample& sample() {
  static const Sample s = [] {
    auto scale = doc::fixtures::scale::build_scale(2);
    if (!scale) std::abort();
    doc::CommitBuilder lock{"lock", {}};
    lock.push(doc::op::update(doc::BlockId{3}, doc::BlockUpdate::Locked{true}));
    doc::Document document = folded(*scale, std::move(lock));
    doc::CommitBuilder cutting{"cut", {}};
    doc::DocIndex index;
    const std::vector<Target> targets = {doc::BlockId{2}};
    (void)cut(index.view(document), targets, kSampleNonce, cutting);
    document = folded(document, std::move(cutting));
    return Sample{std::move(document),
                  {Scope::root(), Scope::of_block(doc::BlockId{1}), Scope::of_block(doc::BlockId{3}),
                   Scope::of_block(doc::BlockId{4}), Scope::of_block(doc::BlockId{5})}};
  }();
  return s;
}

void expect_folds(const doc::Document& document, doc::CommitBuilder builder, const char* what,
                  const std::vector<PasteRoot>& roots = {}) {
  auto commit = std::move(builder).seal();
  if (!commit) return;
  const auto next = document.try_apply(*commit);
  if (!next) {
    std::fprintf(stderr, "%s sealed a commit that does not fold: %s\n%s\n", what,
                 doc::display_text(next.error()).c_str(), doc::debug_text(*commit).c_str());
    std::abort();
  }
  for (const PasteRoot root : roots) {
    const editor::shape::ShapeId shape = root.shape();
    const bool stands = shape.block()   ? next->block(*shape.block()) != nullptr
                        : shape.port()  ? next->pin(*shape.port()) != nullptr
                        : shape.text()  ? next->text(*shape.text()) != nullptr
                        : shape.area()  ? next->area(*shape.area()) != nullptr
                                        : next->image(*shape.image()) != nullptr;
    if (!stands) {
      std::fprintf(stderr, "%s returned the root %s, which did not land\n", what, debug_text(root).c_str());
      std::abort();
    }
  }
}

// The snapshot's records filed as a document of their own (a later entry
// of an id replaces an earlier one), for embedding.
doc::Document as_document(const Snapshot& snapshot) {
  doc::Content content;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    for (const auto& [id, record] : snapshot.entries<K>()) content.put(id, record);
  });
  for (const doc::Asset& asset : snapshot.assets) content.assets.set(asset.hash(), asset);
  return doc::Document(std::move(content));
}

// The choices of the landing, drawn from the text itself: an envelope
// takes nothing after it but whitespace.
std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::int32_t drop_axis(std::uint64_t bits) {
  // Mostly near, sometimes at the edge of the extent.
  if ((bits & 15) == 0) return (bits & 16) ? 1048576 : -1048576;
  return static_cast<std::int32_t>((bits >> 5) & 63) - 32;
}

void land(const Clipboard& clipboard, std::uint64_t h) {
  const Sample& s = sample();
  const Scope scope = s.scopes[h % s.scopes.size()];
  const doc::GridVec drop{drop_axis(h >> 8), drop_axis(h >> 20)};
  const store::DocumentNonce nonce = (h >> 32) & 1 ? kSampleNonce : store::DocumentNonce{h};
  doc::DocIndex index;
  const doc::DocView view = index.view(s.document);
  {
    doc::Allocator ids = s.document.ids();
    doc::CommitBuilder builder{"paste", {}};
    const auto roots = paste(view, PasteRequest{scope, drop, clipboard, nonce}, &ids, builder);
    expect_folds(s.document, std::move(builder), "paste", roots);
  }
  if (clipboard.is_pins()) {
    doc::Allocator ids = s.document.ids();
    doc::CommitBuilder builder{"paste_pins", {}};
    (void)paste_pins(view, scope, clipboard.snapshot().pins, ids, builder);
    expect_folds(s.document, std::move(builder), "paste_pins");
  }
  {
    doc::Allocator ids = s.document.ids();
    doc::CommitBuilder builder{"embed", {}};
    const geom::Pos2 at{static_cast<float>(drop.x) * 15.0f, static_cast<float>(drop.y) * 15.0f};
    (void)embed(view, scope, as_document(clipboard.snapshot()), "embedded", at, ids, builder);
    expect_folds(s.document, std::move(builder), "embed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto clipboard = Clipboard::from_json(text);
  if (!clipboard) return 0;
  if (const auto written = clipboard->to_json()) {
    const auto again = Clipboard::from_json(*written);
    if (!again || *again != *clipboard) std::abort();
    // The writer's text is a fixed point.
    if (again->to_json() != written) std::abort();
  }
  land(*clipboard, fnv1a(text));
  return 0;
}
