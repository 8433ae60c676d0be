// fuzz-seconds: 50
// fuzz-flags: -max_len=1024 -len_control=0
// Editing sessions driven by the bytes: a run of gestures on the sample
// document (inside its top block or at the root), on small generated grids
// or on an empty document; or, after a leading byte 0xB5, a short run of
// moves, pin moves and wire deletes on the 25 x 25 sample, where commits
// lay wires on windows. With QUERNEL_FUZZ_50X50=1 in the environment the
// next byte's low bit picks the 50 x 50 sample instead: a commit there
// costs seconds under the sanitizers, past the time limit of the short
// runs ./test.sh makes, so that is for long runs by hand. Gestures add blocks, texts, ports, images,
// areas and wires; move shapes and groups by near, far and huge offsets;
// resize, delete, lock, rename (with text that is not UTF-8 too), move and
// flip pins, place labels, cut, copy and paste (the envelopes mutated),
// embed documents, preview drags, resizes and pin drags frame by frame
// before committing them, reroute and settle. After every gesture that
// changed the document:
//   - its commit folded (a refusal of the sealed gesture is a fault);
//   - no id the session ever held comes back, except under a paste that
//     restores a cut, and the id marks never fall;
//   - every wire of every scope is laid as the validity check wants it;
//   - a copy of everything the document holds writes an envelope that
//     reads back as the very same clipboard, missing nothing;
//   - the document written as a document file reads back as itself.
// Every preview frame's wires pass the validity check too.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "doc/commit.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fold_error.h"
#include "doc/op_codes.h"
#include "editor/edit/assets_icon.h"
#include "editor/edit/assets_image.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/clipboard_boundary.h"
#include "editor/edit/clipboard_cut.h"
#include "editor/edit/clipboard_paste.h"
#include "editor/edit/clipboard_snapshot.h"
#include "editor/edit/create.h"
#include "editor/edit/create_route.h"
#include "editor/edit/delete.h"
#include "editor/edit/embed.h"
#include "editor/edit/flags.h"
#include "editor/edit/material_pin.h"
#include "editor/edit/naming.h"
#include "editor/edit/resize.h"
#include "editor/edit/route_edit.h"
#include "editor/edit/scope.h"
#include "editor/presentation/route_validity.h"
#include "editor/procedures/demo.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"
#include "editor/widget/drawing.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/solve/settle_corners.h"
#include "fuzz_bytes.h"
#include "store/document_file.h"
#include "store/testing/document_text.h"

namespace {

using namespace quernel;
using namespace quernel::editor;
using edit::Clipboard;
using edit::Target;
using session::Scene;
using shape::ShapeId;
using widget::Drawing;

// The nonce the session's document was opened under: cuts carry it, and a
// paste of one of them back may restore the cut ids.
constexpr store::DocumentNonce kNonce{11};
// Together with kMaxEntities, this bounds how long one input runs.
constexpr int kMaxGestures = 16;
// keep() drops the oldest envelope once four are held.
constexpr std::size_t kMaxClipboards = 4;
// A session stops growing here: pastes and embeds of the whole document
// double it, and a run must stay quick.
constexpr std::size_t kMaxEntities = 400;

// The op-codes of the last commit, shown when a check fails.
const std::vector<doc::OpCodes>* last_ops = nullptr;

// Before aborting, it prints the op-codes of the scene's last commit through last_ops, which the
// entry point points at the running session's scene.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "session fuzz: %s\n", what.c_str());
  if (last_ops != nullptr)
    for (const doc::OpCodes& op : *last_ops) std::fprintf(stderr, "  after %s\n", doc::debug_text(op).c_str());
  std::abort();
}

class Input : public fuzz::FuzzBytes {
 public:
  using FuzzBytes::FuzzBytes;

  // Yields a whole number from -span to span: e.g. span 3 reads below(7) and subtracts 3.
  std::int32_t around(std::int32_t span) { return static_cast<std::int32_t>(below(2 * span + 1)) - span; }
  float sign() { return flag() ? 1.0f : -1.0f; }

  // A world coordinate or an offset: mostly whole or half cells nearby,
  // sometimes far, past the document extent, or not a number at all.
  float pixels(std::int32_t near_cells) {
    // Case 0 reaches about ±1e5 to ±3.55e5 pixels. Case 1 spans ±1.5e7 to ±1.755e7, across the
    // extent's edge: 1048576 cells at 15 pixels each is about 1.57e7. Case 3 adds up to 255/16 of
    // a pixel, so it can spill into the next cell.
    switch (below(16)) {
      case 0: return sign() * (1.0e5f + static_cast<float>(byte()) * 1.0e3f);
      case 1: return sign() * (1.5e7f + static_cast<float>(byte()) * 1.0e5f);
      case 2: {
        constexpr float kOdd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), 3.0e38f, -0.0f, 1.0e-30f};
        return kOdd[below(6)];
      }
      case 3: return static_cast<float>(around(near_cells)) * 15.0f + static_cast<float>(byte()) / 16.0f;
      case 4: return static_cast<float>(around(near_cells)) * 15.0f + 7.5f;
      default: return static_cast<float>(around(near_cells)) * 15.0f;
    }
  }
  // A point is drawn within about 40 cells of the origin and an offset within about 6, when it is
  // not one of the far or odd values.
  geom::Pos2 point() { return {pixels(40), pixels(40)}; }
  geom::Vec2 offset() { return {pixels(6), pixels(6)}; }

  // A distance along a wire or a label shift in fixed point, now and then
  // beyond what a document file holds.
  doc::FracVal fixed() {
    switch (below(8)) {
      // sign() is a float, and its cast to int64 gives ±1, so this is ±(2^48 plus a byte) in raw
      // fixed point.
      case 0: return doc::FracVal{static_cast<std::int64_t>(sign()) * ((std::int64_t{1} << 48) + byte())};
      case 1: return doc::FracVal{flag() ? std::numeric_limits<std::int64_t>::max()
                                         : std::numeric_limits<std::int64_t>::min()};
      // The last two cases reach about ±2000 cells of pixels, or go in 7.5-pixel steps up to ±900
      // pixels.
      case 2: return doc::FracVal::from_pixels(pixels(2000));
      default: return doc::FracVal::from_pixels(static_cast<float>(around(120)) * 7.5f);
    }
  }

  // A name: plain, empty, long, of wide letters, or bytes that are not UTF-8.
  std::string text() {
    // The plain case may be empty too, since below(12) can be 0. The raw-byte case always has at
    // least one byte and may hold a zero byte. The long case is 40 to 295 letters.
    switch (below(7)) {
      case 0: return {};
      case 1: {
        std::string s;
        for (std::uint32_t n = below(12); n > 0; --n) s += static_cast<char>('a' + below(26));
        return s;
      }
      case 2: {
        std::string s;
        for (std::uint32_t n = 1 + below(12); n > 0; --n) s += static_cast<char>(byte());
        return s;
      }
      case 3: {
        constexpr const char* kWide[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "W", " ", "\t\n"};
        std::string s;
        for (std::uint32_t n = 1 + below(8); n > 0; --n) s += kWide[below(6)];
        return s;
      }
      case 4: return std::string(40 + byte(), 'W');
      case 5: {
        constexpr const char* kBroken[] = {"caf\xE9.json", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82",
                                           "\xFF"};
        return kBroken[below(6)];
      }
      default: return "x" + std::to_string(byte());
    }
  }
};

// One of the ids, or now and then one no entity has (0 among them).
template <class Id>
Id pick(Input& in, const std::vector<Id>& ids) {
  // A byte of 244 or more, or an empty list, yields an id outside the list: 0 for bytes from 250
  // up, otherwise 100000 plus the byte. Otherwise the byte indexes the list, e.g. byte 7 over
  // three ids picks the second.
  const std::uint8_t b = in.byte();
  if (ids.empty() || b >= 244) return Id{b >= 250 ? 0u : 100000u + b};
  return ids[b % ids.size()];
}

template <class Id>
std::vector<Id> pick_some(Input& in, const std::vector<Id>& ids) {
  std::vector<Id> out;
  // One to four picks are made, with repeats allowed, so a request can name one pin twice.
  for (std::uint32_t n = 1 + in.below(4); n > 0; --n) out.push_back(pick(in, ids));
  return out;
}

// What one scope holds, read from the document; now and then the whole
// document instead, so that gestures also name what lies elsewhere.
struct Members {
  std::vector<doc::BlockId> blocks;
  // Pins owned by the scope itself.
  std::vector<doc::PinId> ports;
  // Pins of blocks whose parent is the scope. These stay empty when the whole document is read,
  // since every pin counts as a port then.
  std::vector<doc::PinId> block_pins;
  std::vector<doc::RouteId> routes;
  std::vector<doc::RouteLabelId> labels;
  std::vector<doc::TextId> texts;
  std::vector<doc::AreaId> areas;
  std::vector<doc::ImageId> images;

  // Ports come first and then block pins, so pick() indexes the concatenation.
  std::vector<doc::PinId> pins() const {
    std::vector<doc::PinId> all = ports;
    all.insert(all.end(), block_pins.begin(), block_pins.end());
    return all;
  }
};

// With no scope, every record counts. A scope of ROOT instead matches records whose owner or
// parent is ROOT.
Members members_of(const doc::Document& document, std::optional<doc::BlockId> scope) {
  const auto here = [&](doc::BlockId owner) { return !scope || owner == *scope; };
  const doc::BlockId key = scope.value_or(doc::ROOT);
  Members m;
  for (const auto& [id, block] : document.content().blocks)
    if (!scope || block->parent == key) m.blocks.push_back(id);
  for (const auto& [id, pin] : document.content().pins) {
    if (here(pin->owner)) m.ports.push_back(id);
    else if (const doc::Block* owner = document.block(pin->owner); owner && owner->parent == key)
      m.block_pins.push_back(id);
  }
  for (const auto& [id, route] : document.content().routes)
    if (here(route->owner)) m.routes.push_back(id);
  for (const auto& [id, label] : document.content().route_labels)
    if (const doc::Route* route = document.route(label->owner); route && here(route->owner)) m.labels.push_back(id);
  for (const auto& [id, text] : document.content().texts)
    if (here(text->owner)) m.texts.push_back(id);
  for (const auto& [id, area] : document.content().areas)
    if (here(area->owner)) m.areas.push_back(id);
  for (const auto& [id, image] : document.content().images)
    if (here(image->owner)) m.images.push_back(id);
  return m;
}

ShapeId pick_shape(Input& in, const Members& m) {
  switch (in.below(6)) {
    case 0: return ShapeId::port(pick(in, m.ports));
    case 1: return ShapeId::text(pick(in, m.texts));
    case 2: return ShapeId::image(pick(in, m.images));
    // An icon is named by its block's id, so it draws from the block list.
    case 3: return ShapeId::icon(pick(in, m.blocks));
    case 4: return ShapeId::area(pick(in, m.areas));
    default: return ShapeId::rect(pick(in, m.blocks));
  }
}

Target pick_target(Input& in, const Members& m) {
  switch (in.below(7)) {
    // Each id converts to a Target, and pins draw from ports and block pins alike.
    case 0: return pick(in, m.pins());
    case 1: return pick(in, m.routes);
    case 2: return pick(in, m.texts);
    case 3: return pick(in, m.areas);
    case 4: return pick(in, m.images);
    default: return pick(in, m.blocks);
  }
}

doc::Asset svg_picture() { return doc::Asset::svg(doc::SharedBytes::copy_of(std::string_view("<svg/>"))); }

// The samples a session starts from, built once.
const std::vector<Scene>& starts() {
  // Built on the first call and kept for the process. The order is: the sample lowered into its
  // top block, the same at the root, two blocks with a routed waypoint, grids 1 to 3, then an
  // empty scene.
  static const std::vector<Scene> all = [] {
    std::vector<Scene> out;
    const auto demo = procedures::demo_document();
    // Every run starts from one of these, so a sample that does not build aborts at once.
    if (!demo) fail("the sample document reads");
    auto inside = session::lowered_scene(*demo);
    if (!inside) fail("the sample document lowers");
    out.push_back(*inside);
    // The first copy keeps the lowered scope, and this second one is reset to the root before it
    // is moved in.
    inside->scopes = BlockPath{};
    out.push_back(std::move(*inside));
    out.push_back(session::two_blocks_with_a_routed_waypoint());
    for (std::uint64_t n = 1; n <= 3; ++n) {
      auto grid = session::scale_scene(n);
      if (!grid) fail("the grid builds");
      out.push_back(std::move(*grid));
    }
    auto empty = Scene::make({});
    if (!empty) fail("the empty scene builds");
    out.push_back(std::move(*empty));
    return out;
  }();
  return all;
}

// Ids of every kind, as (kind number, id).
using IdKey = std::pair<int, std::uint32_t>;

// Ids of different kinds can share a value, so each key holds the kind's place in for_each_kind's
// order beside the value.
std::set<IdKey> ids_of(const doc::Document& document) {
  std::set<IdKey> out;
  int kind = 0;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    for (const auto& [id, record] : document.content().records<K>()) out.emplace(kind, id.value);
    ++kind;
  });
  return out;
}

// Keys are numbered in the same kind order as for a document, so the two sets compare directly.
std::set<IdKey> ids_of(const edit::Snapshot& snapshot) {
  std::set<IdKey> out;
  int kind = 0;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    for (const auto& [id, record] : snapshot.entries<K>()) out.emplace(kind, id.value);
    ++kind;
  });
  return out;
}

// Records of every kind count, and the run stops growing once this passes kMaxEntities.
std::size_t entity_count(const doc::Document& document) {
  std::size_t n = 0;
  doc::for_each_kind([&]<doc::EntityKind K>() { n += document.content().records<K>().size(); });
  return n;
}

struct Session {
  Scene scene;
  // Envelope texts, as a host would keep them.
  std::vector<std::string> clipboards;
  // Every id the session's documents ever held.
  std::set<IdKey> ever;
  // Ids a paste in the current gesture restored from a cut.
  std::set<IdKey> restored;

  // With four envelopes held, a fifth removes the first, so pastes draw from the four newest.
  void keep(std::string envelope) {
    if (clipboards.size() == kMaxClipboards) clipboards.erase(clipboards.begin());
    clipboards.push_back(std::move(envelope));
  }
};

// Copies everything the document holds and sends it through the envelope.
void check_copy_round_trip(const doc::Document& document) {
  // Labels are not among the targets, so the closure must pull them in for the id sets of every
  // kind to match.
  doc::DocIndex index;
  const doc::DocView view = index.view(document);
  std::vector<Target> targets;
  for (const auto& [id, record] : document.content().blocks) targets.emplace_back(id);
  for (const auto& [id, record] : document.content().pins) targets.emplace_back(id);
  for (const auto& [id, record] : document.content().routes) targets.emplace_back(id);
  for (const auto& [id, record] : document.content().texts) targets.emplace_back(id);
  for (const auto& [id, record] : document.content().areas) targets.emplace_back(id);
  for (const auto& [id, record] : document.content().images) targets.emplace_back(id);
  // The snapshot holds what the closure of all targets reaches, and its ids must be exactly the
  // document's.
  const edit::Snapshot snapshot = edit::Snapshot::of(document, edit::Closure::of(view, targets));
  if (ids_of(snapshot) != ids_of(document)) fail("a copy of everything misses some of the document");
  const Clipboard copied{Clipboard::V2{snapshot, edit::Origin::Copy{}}};
  const auto text = copied.to_json();
  if (!text) fail("a copy of the document writes no envelope");
  const auto read = Clipboard::from_json(*text);
  if (!read) fail("a copy of the document writes an envelope that reads as nothing:\n" + *text);
  // Parsing alone is not enough: the clipboard that was read must compare equal to the one
  // written.
  if (*read != copied) fail("a copy of the document reads back as something else:\n" + *text);
}

void check_file_round_trip(const doc::Document& document) {
  // An empty answer fails the run before any parse.
  const auto text = store::testing::document_text(document);
  if (!text) fail("the document holds an SVG payload that is not UTF-8");
  const auto read = store::document_file::parse(*text, "session.json");
  if (!read) fail("the document's file reads as nothing: " + read.error().message + "\n" + *text);
  // The read document must compare equal to the one written, not merely parse.
  if (!(*read == document)) fail("the document's file reads back as another document:\n" + *text);
}

void check_wires(Scene& scene) {
  // The drawing lays the scope it shows; the full refresh lays the scopes
  // left for later, so that every wire of the document is checked.
  (void)scene.drawing();
  widget::refresh_routes(scene.presentation, scene.index.view(scene.document));
  // A document without routes has no wire to check.
  if (scene.document.content().routes.size() == 0) return;
  if (const auto valid = presentation::assert_all_routes_valid(scene.document, scene.presentation); !valid)
    fail(presentation::display_text(valid.error()));
}

// The wires a preview frame left in the presentation.
void check_preview(const Drawing& view) {
  // A route with no geometry in the presentation is skipped.
  for (const doc::RouteId id : view.scope_route_ids()) {
    const presentation::RouteGeometry* geometry = view.presentation.route(id);
    if (geometry == nullptr) continue;
    if (const auto valid = presentation::assert_route_valid(*geometry, "previewed route r" + std::to_string(id.value));
        !valid)
      fail(presentation::display_text(valid.error()));
  }
}

// After a gesture: what the commit made of the document, and what it must
// not have lost.
void check(Session& s, const doc::Document& before) {
  const doc::Document& after = s.scene.document;
  // An unchanged stamp means the gesture left the document alone, e.g. a closure that returned
  // early, so nothing is checked.
  if (after.stamp() == before.stamp()) return;
  bool fell = false;
  // The mark of every kind is compared, and a drop in any one of them fails the run.
  doc::for_each_kind([&]<doc::EntityKind K>() { fell |= after.ids().mark<K>() < before.ids().mark<K>(); });
  if (fell) fail("an id mark fell");
  const std::set<IdKey> was = ids_of(before);
  for (const IdKey& key : ids_of(after)) {
    // A key is allowed when the document held it before, when the session never saw it, or when
    // the paste restored it. E.g. block 5, deleted in one gesture and back in a later one through
    // a copy's paste, fails.
    if (was.contains(key) || !s.ever.contains(key) || s.restored.contains(key)) continue;
    fail("id " + std::to_string(key.second) + " of kind " + std::to_string(key.first) + " came back");
  }
  // The new ids join ever only after the check, so this gesture's own ids are not tested against
  // themselves.
  for (const IdKey& key : ids_of(after)) s.ever.insert(key);
  check_wires(s.scene);
  check_copy_round_trip(after);
  check_file_round_trip(after);
}

// Runs the operation as one gesture; the sealed commit must fold.
template <class Operation>
void commit(Session& s, Operation&& operation) {
  // Any error from the scene's commit fails the run, whatever the gesture.
  const auto done = s.scene.commit(std::forward<Operation>(operation));
  if (!done) fail("a sealed gesture does not fold: " + doc::display_text(done.error()));
}

// Authors one edit of the layers below the drawing, as a host's tool would.
template <class Edit>
void author(Drawing& d, std::string_view name, Edit&& closure) {
  // The closure writes into the builder that gesture.author hands it, against the drawing's
  // document and index.
  d.gesture.author({d.document, d.index}, name, std::forward<Edit>(closure));
}

doc::Allocator allocator_for(const Drawing& d, const doc::DocView& view) {
  // The view's allocator is raised to the gesture's own, so the allocator handed to pastes and
  // embeds reflects both.
  doc::Allocator ids = view.doc.ids();
  ids.raise_to(d.gesture.allocator);
  return ids;
}

// A stored envelope, mutated: its records renumbered and re-linked, pushed
// far away, repeated or dropped; its origin swapped; now and then a byte of
// its text replaced.
std::string mutated(Input& in, const std::string& envelope, const Members& m) {
  auto clipboard = Clipboard::from_json(envelope);
  // An envelope that does not read goes back unchanged.
  if (!clipboard) return envelope;
  edit::Snapshot snapshot = clipboard->snapshot();
  // An id is either small, from 0 to 23, or 100000 plus a byte.
  const auto some_id = [&] { return in.flag() ? static_cast<std::uint32_t>(in.byte() % 24) : 100000u + in.byte(); };
  // Up to three mutations are applied, one per pass.
  for (std::uint32_t n = in.below(4); n > 0; --n) {
    switch (in.below(10)) {
      case 0:
        if (!snapshot.blocks.empty()) snapshot.blocks[in.byte() % snapshot.blocks.size()].first.value = some_id();
        break;
      case 1:
        if (!snapshot.blocks.empty()) {
          auto& block = snapshot.blocks[in.byte() % snapshot.blocks.size()].second;
          // Either the block is reparented to a scope member, which may be itself or an absent id,
          // or its corner is moved anywhere within ±1048576 cells.
          if (in.flag()) block.parent = pick(in, m.blocks);
          else block.rect.top_left = {in.around(1048576), in.around(1048576)};
        }
        break;
      case 2:
        if (!snapshot.pins.empty()) {
          auto& pin = snapshot.pins[in.byte() % snapshot.pins.size()];
          if (in.flag()) pin.first.value = some_id();
          else pin.second.owner = pick(in, m.blocks);
        }
        break;
      case 3:
        if (!snapshot.routes.empty()) {
          auto& route = snapshot.routes[in.byte() % snapshot.routes.size()].second;
          switch (in.below(4)) {
            case 0: route.from = pick(in, m.pins()); break;
            case 1: route.to = pick(in, m.pins()); break;
            case 2: route.owner = pick(in, m.blocks); break;
            // A waypoint may be added far along x but within 40 cells in y.
            default: route.waypoints.push_back({{in.around(1048576), in.around(40)}, in.flag()});
          }
        }
        break;
      case 4:
        if (!snapshot.labels.empty()) {
          auto& label = snapshot.labels[in.byte() % snapshot.labels.size()].second;
          if (in.flag()) label.pos = in.fixed();
          else label.owner = pick(in, m.routes);
        }
        break;
      case 5:
        if (!snapshot.texts.empty()) {
          auto& text = snapshot.texts[in.byte() % snapshot.texts.size()].second;
          text.pos = {in.around(1048576), in.around(1048576)};
        }
        break;
      case 6:
        // A duplicated entry keeps its id, so the envelope names one block or route twice.
        if (!snapshot.blocks.empty()) snapshot.blocks.push_back(snapshot.blocks[in.byte() % snapshot.blocks.size()]);
        if (!snapshot.routes.empty()) snapshot.routes.push_back(snapshot.routes[in.byte() % snapshot.routes.size()]);
        break;
      case 7:
        // A dropped block or pin can leave other records naming it.
        if (!snapshot.blocks.empty()) snapshot.blocks.erase(snapshot.blocks.begin() + in.byte() % snapshot.blocks.size());
        break;
      case 8:
        if (!snapshot.pins.empty()) snapshot.pins.erase(snapshot.pins.begin() + in.byte() % snapshot.pins.size());
        break;
      default: break;
    }
  }
  // The Cut with kNonce is the session's own nonce, so its paste may count as a move. A Cut with
  // another nonce byte mostly does not.
  const edit::Origin origin = [&]() -> edit::Origin {
    switch (in.below(4)) {
      case 0: return edit::Origin::Copy{};
      case 1: return edit::Origin::Cut{kNonce};
      case 2: return edit::Origin::Cut{store::DocumentNonce{in.byte()}};
      default: return clipboard->origin();
    }
  }();
  const Clipboard forged = in.flag() ? Clipboard{Clipboard::PinsV2{snapshot, origin}}
                                     : Clipboard{Clipboard::V2{snapshot, origin}};
  // If the forged clipboard writes nothing, the stored envelope is used.
  std::string text = forged.to_json().value_or(envelope);
  // When below(4) yields 0, the byte at byte*7 mod the length is overwritten, and the text may
  // then fail to read.
  if (in.below(4) == 0 && !text.empty()) text[in.byte() * 7u % text.size()] = static_cast<char>(in.byte());
  return text;
}

void paste_text(Session& s, Input& in, const std::string& text) {
  const auto clipboard = Clipboard::from_json(text);
  // A text that does not read pastes nothing and makes no commit.
  if (!clipboard) return;
  // When below(6) yields 0, the drop is anywhere within the extent, else within 8 cells.
  const doc::GridVec drop = in.below(6) == 0 ? doc::GridVec{in.around(1048576), in.around(1048576)}
                                             : doc::GridVec{in.around(8), in.around(8)};
  // A pins paste needs a pins envelope, and even then it is taken only on a flag.
  const bool as_pins = clipboard->is_pins() && in.flag();
  commit(s, [&](Drawing& d) {
    const edit::Scope scope = d.scope() ? edit::Scope::of_block(*d.scope()) : edit::Scope::root();
    author(d, "paste", [&](doc::DocView view, doc::CommitBuilder& builder) {
      doc::Allocator ids = allocator_for(d, view);
      if (as_pins) {
        (void)edit::paste_pins(view, scope, clipboard->snapshot().pins, ids, builder);
        return;
      }
      // The whole snapshot's ids are marked restored before the paste, even those the paste may
      // not bring back.
      if (edit::is_move(view.doc, *clipboard, kNonce)) s.restored = ids_of(clipboard->snapshot());
      (void)edit::paste(view, edit::PasteRequest{scope, drop, *clipboard, kNonce}, &ids, builder);
    });
  });
}

// The shapes of a drag, the moves of its frames, then its commit.
void drag(Session& s, Input& in, const Members& m) {
  // Every pick and offset is read before the preview and commit, so the bytes they consume do not
  // depend on what the document does.
  std::vector<ShapeId> shapes;
  for (std::uint32_t n = 1 + in.below(3); n > 0; --n) shapes.push_back(pick_shape(in, m));
  const geom::Vec2 by = in.offset();
  const int frames = 1 + static_cast<int>(in.below(4));
  {
    // The preview runs on its own drawing, which is dropped at the end of the block before the
    // commit.
    Drawing view = s.scene.drawing();
    for (int f = 1; f <= frames; ++f) {
      // Frame f of n moves by f/n of the offset: e.g. 3 frames with by.x 45 move by 15, 30 and 45.
      const float part = static_cast<float>(f) / static_cast<float>(frames);
      std::vector<widget::Move> moves;
      for (const ShapeId shape : shapes) moves.emplace_back(shape, geom::Vec2{by.x * part, by.y * part});
      (void)view.suppose_drag(moves);  // the frame is checked through the view
      check_preview(view);
    }
  }
  // When below(4) yields 0, the drag ends with no commit.
  if (in.below(4) == 0) return;  // let go where it started
  // A single shape's move and the trimming of its route approaches go into one commit.
  if (shapes.size() == 1 && in.flag()) {
    commit(s, [&](Drawing& d) {
      d.move_shape(shapes[0], by);
      d.trim_partial_route_approaches(shapes);
    });
  } else {
    commit(s, [&](Drawing& d) { d.move_shapes(shapes, by); });
  }
}

// Grid cells become pixels at 15 each: top-left (2, 3) with size 4 x 1 gives (30, 45) to (90, 60).
// A missing block gives a 60-pixel square at the origin.
geom::Rect block_box(const doc::Document& document, doc::BlockId id) {
  const doc::Block* block = document.block(id);
  if (block == nullptr) return {{0, 0}, {60, 60}};
  const float x = static_cast<float>(block->rect.top_left.x) * 15.0f;
  const float y = static_cast<float>(block->rect.top_left.y) * 15.0f;
  return {{x, y}, {x + static_cast<float>(block->rect.size.w) * 15.0f, y + static_cast<float>(block->rect.size.h) * 15.0f}};
}

edit::ResizeTarget pick_resize(Input& in, const Members& m) {
  switch (in.below(6)) {
    case 0: return edit::ResizeTarget::pin(pick(in, m.ports));
    case 1: return edit::ResizeTarget::text(pick(in, m.texts));
    case 2: return edit::ResizeTarget::image(pick(in, m.images));
    case 3: return edit::ResizeTarget::icon(pick(in, m.blocks));
    case 4: return edit::ResizeTarget::area(pick(in, m.areas));
    default: return edit::ResizeTarget::block(pick(in, m.blocks));
  }
}

void resize(Session& s, Input& in, const Members& m) {
  const edit::ResizeTarget target = pick_resize(in, m);
  // The target's number is looked up as a block id whatever its kind, and when no block has it,
  // the box at the origin is used.
  geom::Rect box = block_box(s.scene.document, doc::BlockId{target.number});
  const geom::Vec2 grow = in.offset();
  // Only one corner moves, so the box can come out inverted.
  if (in.flag()) box.max = {box.max.x + grow.x, box.max.y + grow.y};
  else box.min = {box.min.x + grow.x, box.min.y + grow.y};
  // The preview is shown only for block targets and only on a flag. The resize commits either way.
  if (in.flag() && target.kind == edit::ResizeTarget::Kind::Block) {
    Drawing view = s.scene.drawing();
    const std::vector<widget::Supposed> frame = {{ShapeId::rect(doc::BlockId{target.number}), box}};
    view.suppose_resize(frame);
    check_preview(view);
  }
  commit(s, [&](Drawing& d) {
    author(d, "resize", [&](doc::DocView view, doc::CommitBuilder& builder) { edit::resize(view, target, box, builder); });
  });
}

void wire(Session& s, Input& in, const Members& m) {
  const std::vector<doc::PinId> pins = m.pins();
  // The end pin is read before the slot choice and the slot fields, so the input is read alike
  // whichever end is used.
  const doc::PinId from = pick(in, pins);
  const bool to_slot = in.below(4) == 0;
  const doc::PinId to = pick(in, pins);
  const std::optional<doc::BlockId> slot_block = in.flag() ? std::optional(pick(in, m.blocks)) : std::nullopt;
  const doc::PinSlot slot{in.flag() ? doc::PinSide::East : doc::PinSide::West, in.below(8)};
  std::vector<doc::Waypoint> corners;
  if (in.below(3) == 0)
    for (std::uint32_t n = 1 + in.below(3); n > 0; --n) corners.push_back({{in.around(40), in.around(40)}, in.flag()});
  commit(s, [&](Drawing& d) {
    const edit::Scope scope = d.scope() ? edit::Scope::of_block(*d.scope()) : edit::Scope::root();
    // Without an unlocked-scope proof, the closure returns and no route is authored.
    const auto proof = edit::UnlockedScope::of(d.read().doc, scope);
    if (!proof) return;
    std::optional<edit::RouteEnd> end;
    doc::PinId end_pin{};
    // A slot end needs an unlocked scope of its own and a freshly minted pin id before the route's
    // id is minted.
    if (to_slot) {
      const edit::Scope where = slot_block ? edit::Scope::of_block(*slot_block) : scope;
      const auto on = edit::UnlockedScope::of(d.read().doc, where);
      if (!on) return;
      const auto minted = d.gesture.mint<doc::PinKind>(d.document);
      if (!minted) return;
      end_pin = *minted;
      end.emplace(edit::RouteEnd::Slot{*on, slot});
    } else {
      end.emplace(edit::RouteEnd::Pin{to});
    }
    const auto id = d.gesture.mint<doc::RouteKind>(d.document);
    if (!id) return;
    author(d, "route", [&](doc::DocView view, doc::CommitBuilder& builder) {
      // Both ends, the optional corners and the scope proof go into one stamp.
      edit::route(view, edit::RouteStamp{corners, *proof, *end, end_pin, *id, from}, builder);
    });
  });
}

void pins(Session& s, Input& in, const Members& m) {
  const std::vector<doc::PinId> all = m.pins();
  const doc::PinId pin = pick(in, all);
  const doc::PinSlot slot{in.flag() ? doc::PinSide::East : doc::PinSide::West,
                          in.below(16) == 0 ? 1048576u + in.byte() : in.below(8)};
  switch (in.below(8)) {
    case 0: {
      std::optional<bool> moves;
      if (in.flag()) {
        Drawing view = s.scene.drawing();
        // The frame's answer is compared after the release. It must be true exactly when the pin
        // still exists, sits at the slot and the commit wrote op-codes.
        moves = view.suppose_pin_drag(pin, slot);
        check_preview(view);
      }
      commit(s, [&](Drawing& d) { d.move_pin_snapped(pin, slot); });
      const doc::Pin* moved = s.scene.document.pin(pin);
      if (moves && *moves != (moved != nullptr && moved->slot == slot && !s.scene.last_ops.empty()))
        fail("a pin-drag frame told otherwise than its release did");
      break;
    }
    case 1: {
      const std::vector<doc::PinId> some = pick_some(in, all);
      // When below(8) yields 0, the nudge is ±1048576, else from -3 to 3.
      const std::int32_t by = in.below(8) == 0 ? (in.flag() ? 1048576 : -1048576) : in.around(3);
      commit(s, [&](Drawing& d) { d.nudge_pins(some, by); });
      break;
    }
    case 2: {
      std::vector<edit::PinPlacement> placements;
      for (std::uint32_t n = 1 + in.below(3); n > 0; --n)
        placements.push_back({pick(in, all), {in.flag() ? doc::PinSide::East : doc::PinSide::West, in.below(6)}});
      // The result of relocate_pins is dropped, and only the fold is checked.
      commit(s, [&](Drawing& d) { (void)d.relocate_pins(placements); });
      break;
    }
    case 3: {
      const doc::BlockId block = pick(in, m.blocks);
      commit(s, [&](Drawing& d) { d.flip_block_vertical(block); });
      break;
    }
    case 4: {
      // The flip names either the picked pin's port or a block's rect.
      const ShapeId target = in.flag() ? ShapeId::port(pin) : ShapeId::rect(pick(in, m.blocks));
      const bool trim = in.flag();
      commit(s, [&](Drawing& d) {
        d.flip_shape_pins(target);
        if (trim) d.trim_partial_route_approaches(std::vector<ShapeId>{target});
      });
      break;
    }
    case 5: commit(s, [&](Drawing& d) { d.cycle_pin_kind(pin); }); break;
    case 6: {
      const std::string tag = in.text();
      commit(s, [&](Drawing& d) { d.set_pin_tag(pin, tag); });
      break;
    }
    default: {
      const std::vector<doc::PinId> some = pick_some(in, all);
      const bool hidden = in.flag();
      commit(s, [&](Drawing& d) {
        author(d, "set_tag_visibility", [&](doc::DocView view, doc::CommitBuilder& builder) {
          edit::set_tag_visibility(view.doc, some, hidden, builder);
        });
      });
    }
  }
}

void rename(Session& s, Input& in, const Members& m) {
  const std::string name = in.text();
  // When below(8) yields 0, the width is 1048576 plus a byte, else below 12.
  const std::uint32_t width = in.below(8) == 0 ? 1048576u + in.byte() : in.below(12);
  const std::uint32_t which = in.below(8);
  // Every id is picked whatever the choice, so the bytes read do not depend on which edit runs.
  const doc::BlockId block = pick(in, m.blocks);
  const doc::PinId pin = pick(in, m.pins());
  const doc::RouteId route = pick(in, m.routes);
  const doc::TextId text = pick(in, m.texts);
  const doc::AreaId area = pick(in, m.areas);
  const doc::RouteLabelId label = pick(in, m.labels);
  commit(s, [&](Drawing& d) {
    author(d, "rename", [&](doc::DocView view, doc::CommitBuilder& builder) {
      switch (which) {
        case 0: edit::rename_title(view.doc, block, name, builder); break;
        case 1: edit::rename_title(view.doc, area, name, builder); break;
        case 2: edit::rename_type(view.doc, block, name, builder); break;
        case 3:
          // A pin is renamed or retyped only when MaterialPin::of accepts it.
          if (const auto proof = edit::MaterialPin::of(view.doc, pin)) edit::rename_pin(view.doc, *proof, name, width, builder);
          break;
        case 4:
          if (const auto proof = edit::MaterialPin::of(view.doc, pin)) edit::retype_pin(view.doc, *proof, name, width, builder);
          break;
        case 5: edit::rename_route(view.doc, route, name, builder); break;
        case 6: edit::edit_text(view.doc, text, name, builder); break;
        // The default case, for which values 7 and up, clears a label.
        default: edit::clear_wire_label(view.doc, label, builder);
      }
    });
  });
}

void labels(Session& s, Input& in, const Members& m) {
  const doc::RouteId route = pick(in, m.routes);
  const doc::RouteLabelId label = pick(in, m.labels);
  // The route, label and distance are read first for every case.
  const doc::FracVal at = in.fixed();
  switch (in.below(5)) {
    case 0: {
      const geom::Pos2 point = in.point();
      commit(s, [&](Drawing& d) { (void)d.add_route_label(route, point); });
      break;
    }
    case 1: commit(s, [&](Drawing& d) { d.place_route_label(label, at); }); break;
    case 2:
      commit(s, [&](Drawing& d) {
        author(d, "place_wire_label", [&](doc::DocView view, doc::CommitBuilder& builder) {
          edit::place_wire_label(view, label, at, builder);
        });
      });
      break;
    case 3:
      commit(s, [&](Drawing& d) {
        // A label id is minted before authoring, and when minting fails the gesture writes
        // nothing.
        const auto id = d.gesture.mint<doc::RouteLabelKind>(d.document);
        if (!id) return;
        author(d, "wire_label", [&](doc::DocView view, doc::CommitBuilder& builder) {
          edit::wire_label(view, route, *id, at, builder);
        });
      });
      break;
    default: {
      const doc::BlockId block = pick(in, m.blocks);
      // The side, when present, is one of three values.
      const std::optional<doc::LabelSide> side =
          in.flag() ? std::optional(static_cast<doc::LabelSide>(in.below(3))) : std::nullopt;
      const bool title = in.flag();
      commit(s, [&](Drawing& d) {
        author(d, "place_label", [&](doc::DocView view, doc::CommitBuilder& builder) {
          const edit::LabelTarget target = title ? edit::LabelTarget{edit::LabelTarget::BlockTitle{block}}
                                                 : edit::LabelTarget{edit::LabelTarget::BlockTypeLabel{block}};
          edit::place_label(view.doc, target, side, at, builder);
        });
      });
    }
  }
}

void pictures(Session& s, Input& in, const Members& m) {
  const doc::BlockId block = pick(in, m.blocks);
  const geom::Pos2 at = in.point();
  const geom::Vec2 size = in.offset();
  switch (in.below(4)) {
    case 0:
      commit(s, [&](Drawing& d) {
        const auto id = d.gesture.mint<doc::ImageKind>(d.document);
        if (!id) return;
        const edit::Scope scope = d.scope() ? edit::Scope::of_block(*d.scope()) : edit::Scope::root();
        author(d, "image", [&](doc::DocView view, doc::CommitBuilder& builder) {
          // A positive width places the image by a click with that size. A width of zero, below
          // zero or not a number fails size.x > 0 and takes the dragged box from at to at + size.
          const edit::Placement placement = size.x > 0 ? edit::Placement{edit::Placement::Clicked{at, size}}
                                                       : edit::Placement{edit::Placement::Dragged{{at, at + size}}};
          edit::image(view.doc, scope, placement, *id, svg_picture(), builder);
        });
      });
      break;
    case 1:
      commit(s, [&](Drawing& d) {
        author(d, "set_icon", [&](doc::DocView view, doc::CommitBuilder& builder) {
          edit::set_icon(view.doc, block, svg_picture(), builder);
        });
      });
      break;
    // The icon is removed through the delete request, whether or not the block has one.
    case 2: commit(s, [&](Drawing& d) { d.remove(widget::DeleteRequest::Shape{ShapeId::icon(block)}); }); break;
    default:
      commit(s, [&](Drawing& d) {
        const auto id = d.gesture.mint<doc::AreaKind>(d.document);
        if (!id) return;
        const edit::Scope scope = d.scope() ? edit::Scope::of_block(*d.scope()) : edit::Scope::root();
        author(d, "area", [&](doc::DocView view, doc::CommitBuilder& builder) {
          // The area is authored only when the scope proves unlocked.
          if (const auto proof = edit::UnlockedScope::of(view.doc, scope))
            edit::area(view, *proof, *id, {at, at + size}, builder);
        });
      });
  }
}

void remove(Session& s, Input& in, const Members& m) {
  const auto request = [&]() -> widget::DeleteRequest {
    switch (in.below(4)) {
      case 0: return widget::DeleteRequest::Shape{pick_shape(in, m)};
      case 1: return widget::DeleteRequest::Route{pick(in, m.routes)};
      case 2: return widget::DeleteRequest::Pins{pick_some(in, m.pins())};
      default: {
        std::vector<ShapeId> shapes;
        for (std::uint32_t n = 1 + in.below(4); n > 0; --n) shapes.push_back(pick_shape(in, m));
        // The shape list may repeat a shape.
        return widget::DeleteRequest::Shapes{shapes};
      }
    }
  }();
  commit(s, [&](Drawing& d) { d.remove(request); });
}

void cut(Session& s, Input& in, const Members& m) {
  std::vector<Target> targets;
  for (std::uint32_t n = 1 + in.below(4); n > 0; --n) targets.push_back(pick_target(in, m));
  std::optional<Clipboard> taken;
  commit(s, [&](Drawing& d) {
    author(d, "cut", [&](doc::DocView view, doc::CommitBuilder& builder) {
      // taken is set inside the closure, so when the closure does not run, no envelope is kept.
      taken.emplace(edit::cut(view, targets, kNonce, builder));
    });
  });
  if (!taken) return;
  const auto text = taken->to_json();
  // A cut that ran must write an envelope.
  if (!text) fail("a cut writes no envelope");
  s.keep(*text);
}

// A copy of the selection, or of everything in the scope, kept as text; a
// copy of the scope is pasted straight back now and then.
void copy(Session& s, Input& in, const Members& m) {
  std::vector<Target> targets;
  // On a flag, every listed record of the scope is copied. Labels are left to the closure.
  if (in.flag()) {
    for (const doc::BlockId b : m.blocks) targets.emplace_back(b);
    for (const doc::PinId p : m.ports) targets.emplace_back(p);
    for (const doc::RouteId r : m.routes) targets.emplace_back(r);
    for (const doc::TextId t : m.texts) targets.emplace_back(t);
    for (const doc::AreaId a : m.areas) targets.emplace_back(a);
    for (const doc::ImageId i : m.images) targets.emplace_back(i);
  } else {
    for (std::uint32_t n = 1 + in.below(4); n > 0; --n) targets.push_back(pick_target(in, m));
  }
  doc::DocIndex index;
  const doc::DocView view = index.view(s.scene.document);
  const edit::Snapshot snapshot = edit::Snapshot::of(s.scene.document, edit::Closure::of(view, targets));
  // A pins-only envelope is written only when the snapshot has pins and no blocks, and only on a
  // flag.
  const bool pins_only = snapshot.blocks.empty() && !snapshot.pins.empty() && in.flag();
  const Clipboard copied = pins_only ? Clipboard{Clipboard::PinsV2{snapshot, edit::Origin::Copy{}}}
                                     : Clipboard{Clipboard::V2{snapshot, edit::Origin::Copy{}}};
  const auto text = copied.to_json();
  if (!text) fail("a copy writes no envelope");
  const auto read = Clipboard::from_json(*text);
  // The copy must read back equal before it is kept.
  if (!read || *read != copied) fail("a copy reads back as something else:\n" + *text);
  s.keep(*text);
  // The straight paste-back reads the fresh text, not a stored one.
  if (in.flag()) paste_text(s, in, *text);
}

void paste(Session& s, Input& in, const Members& m) {
  // Nothing has been copied or cut yet, so there is nothing to paste.
  if (s.clipboards.empty()) return;
  const std::string& stored = s.clipboards[in.byte() % s.clipboards.size()];
  // On a flag, the stored envelope is mutated before the paste.
  paste_text(s, in, in.flag() ? mutated(in, stored, m) : stored);
}

void embed(Session& s, Input& in) {
  std::optional<doc::Document> arriving;
  switch (in.below(3)) {
    case 0: {
      auto demo = procedures::demo_document();
      if (demo) arriving = std::move(*demo);
      break;
    }
    // Embedding the session's own document doubles its records.
    case 1: arriving = s.scene.document; break;
    default:
      if (s.clipboards.empty()) break;
      if (const auto clipboard = Clipboard::from_json(s.clipboards[in.byte() % s.clipboards.size()])) {
        doc::Content content;
        // The clipboard's records of every kind and its assets, keyed by hash, are rebuilt into a
        // bare document.
        doc::for_each_kind([&]<doc::EntityKind K>() {
          for (const auto& [id, record] : clipboard->snapshot().entries<K>()) content.put(id, record);
        });
        for (const doc::Asset& asset : clipboard->snapshot().assets) content.assets.set(asset.hash(), asset);
        arriving.emplace(std::move(content));
      }
  }
  // When no document arrives, no name or point is read and no commit is made.
  if (!arriving) return;
  const std::string name = in.text();
  const geom::Pos2 at = in.point();
  commit(s, [&](Drawing& d) {
    const edit::Scope scope = d.scope() ? edit::Scope::of_block(*d.scope()) : edit::Scope::root();
    author(d, "embed", [&](doc::DocView view, doc::CommitBuilder& builder) {
      doc::Allocator ids = allocator_for(d, view);
      (void)edit::embed(view, scope, *arriving, name, at, ids, builder);
    });
  });
}

void settle(Session& s) {
  // Settling runs outside scene.commit and replaces the document directly, and only a refusal from
  // settle_corners fails.
  auto settled = widget::settle_corners(s.scene.document);
  if (!settled) fail("settling does not fold: " + doc::display_text(settled.error()));
  s.scene.document = std::move(*settled);
}

// Into a child block, out to the parent, or back to the root.
void enter(Session& s, Input& in, const Members& m) {
  switch (in.below(3)) {
    case 0:
      // The pushed block may come from the whole document's members and not be a child of the
      // scope, and keep_scope then trims the path.
      if (!m.blocks.empty()) s.scene.scopes.push(m.blocks[in.byte() % m.blocks.size()]);
      break;
    // Popping at the root is allowed, and its answer is dropped.
    case 1: (void)s.scene.scopes.pop(); break;
    default: s.scene.scopes = BlockPath{};
  }
}

// The scope path no longer names a block the document lost, as a host
// would leave a deleted scope.
void keep_scope(Session& s) {
  // The walk keeps blocks while each one exists and its parent is the previous one, starting from
  // ROOT. E.g. path [4, 9] with block 4 deleted becomes the root.
  std::vector<doc::BlockId> kept;
  doc::BlockId parent = doc::ROOT;
  for (const doc::BlockId b : s.scene.scopes.ids()) {
    const doc::Block* block = s.scene.document.block(b);
    if (block == nullptr || block->parent != parent) break;
    kept.push_back(b);
    parent = b;
  }
  // The path is rebuilt only when it was cut short.
  if (kept.size() != s.scene.scopes.ids().size()) s.scene.scopes = BlockPath{std::move(kept)};
}

void one_gesture(Session& s, Input& in) {
  // value_or(ROOT) hands members_of a scope, so the root scope matches records owned by ROOT and
  // not the whole document.
  const Members here = members_of(s.scene.document, s.scene.scopes.last().value_or(doc::ROOT));
  // When below(8) yields 0, the gesture names records from anywhere in the document.
  const Members m = in.below(8) == 0 ? members_of(s.scene.document, std::nullopt) : here;
  switch (in.below(24)) {
    case 0: {
      const geom::Pos2 first = in.point();
      const geom::Vec2 size = in.offset();
      // The block spans from the point to the point plus the offset, so it may be inverted or
      // huge.
      commit(s, [&](Drawing& d) { (void)d.add_block(first, first + size); });
      break;
    }
    case 1: {
      const geom::Pos2 at = in.point();
      commit(s, [&](Drawing& d) { (void)d.add_text_box(at); });
      break;
    }
    case 2: {
      const geom::Pos2 first = in.point();
      const geom::Vec2 size = in.offset();
      commit(s, [&](Drawing& d) { (void)d.add_port_auto_named(first, first + size); });
      break;
    }
    case 3:
    case 4: drag(s, in, m); break;
    case 5: resize(s, in, m); break;
    case 6: remove(s, in, m); break;
    case 7:
    case 8: wire(s, in, here); break;  // a wire tool picks the scope's own pins
    case 9:
    case 10: pins(s, in, m); break;
    case 11: {
      const doc::BlockId block = pick(in, m.blocks);
      const doc::Block* record = s.scene.document.block(block);
      // The flag is usually the block's current locked state, but when below(4) yields 0 it comes
      // from the input, so both matching and opposite flags reach set_block_locked.
      const bool expected = in.below(4) == 0 ? in.flag() : record != nullptr && record->locked;
      commit(s, [&](Drawing& d) { d.set_block_locked(block, expected); });
      break;
    }
    case 12: rename(s, in, m); break;
    case 13: cut(s, in, m); break;
    case 14: copy(s, in, m); break;
    case 15: paste(s, in, m); break;
    case 16: embed(s, in); break;
    case 17: labels(s, in, m); break;
    case 18: pictures(s, in, m); break;
    case 19: settle(s); break;
    case 20: {
      const doc::RouteId route = pick(in, m.routes);
      const doc::BlockId block = pick(in, m.blocks);
      const bool whole = in.flag();
      commit(s, [&](Drawing& d) {
        if (whole) d.reroute_block(block);
        else d.reroute(route);
      });
      break;
    }
    case 21: {
      const std::uint32_t target = in.below(3);
      const doc::BlockId block = pick(in, m.blocks);
      const doc::RouteId route = pick(in, m.routes);
      const doc::PinId pin = pick(in, m.pins());
      // The role is cast from a value below 9.
      const auto role = static_cast<doc::Role>(in.below(9));
      commit(s, [&](Drawing& d) {
        author(d, "set_accent", [&](doc::DocView view, doc::CommitBuilder& builder) {
          const edit::AccentTarget which = target == 0   ? edit::AccentTarget{block}
                                           : target == 1 ? edit::AccentTarget{route}
                                                         : edit::AccentTarget{pin};
          edit::set_accent(view.doc, which, role, builder);
        });
      });
      break;
    }
    // Cases 22 and 23 change the scope instead of the document.
    default: enter(s, in, m); break;
  }
  // The scope path is trimmed after every gesture, so the next members_of and drawing see a scope
  // that exists.
  keep_scope(s);
}

}  // namespace

// The leading byte that starts a run on a big sample instead.
constexpr std::uint8_t kBigSample = 0xB5;
// Gestures in a run on a big sample: each commit there costs a big sheet's.
constexpr int kMaxBigGestures = 4;

// Whether a run may start on the 50 x 50 sample.
bool larger_allowed() {
  // The environment is read once per process.
  static const bool allowed = [] {
    const char* set = std::getenv("QUERNEL_FUZZ_50X50");
    return set != nullptr && std::string_view(set) == "1";
  }();
  return allowed;
}

// The 25 x 25 and 50 x 50 samples as built, each built on first use.
const Scene& big_start(bool larger) {
  // Each slot is built on first use and kept for the process.
  static std::optional<Scene> made[2];
  std::optional<Scene>& slot = made[larger ? 1 : 0];
  if (!slot) {
    auto grid = session::scale_scene(larger ? 50 : 25);
    if (!grid) fail("the grid builds");
    slot = std::move(*grid);
  }
  return *slot;
}

// The big samples are built before the first input, so that no input's
// time limit pays for them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)big_start(false);
  // The 50 x 50 sample is built only when the environment allows it.
  if (larger_allowed()) (void)big_start(true);
  return 0;
}

// A gesture of those a big sheet's commit lays its wires on windows for:
// moves of one to three blocks by a few cells, pin moves, wire deletes.
// Its wires are checked; the round trips of the whole sheet are left to
// the small samples.
void big_gesture(Session& s, Input& in) {
  const Members m = members_of(s.scene.document, s.scene.scopes.last().value_or(doc::ROOT));
  switch (in.below(4)) {
    case 0:
    case 1: {
      std::vector<ShapeId> moved;
      for (std::uint32_t n = 1 + in.below(3); n > 0; --n) moved.push_back(ShapeId::rect(pick(in, m.blocks)));
      // Blocks move by whole cells, up to five each way: 75 pixels at most.
      const geom::Vec2 by{15.0f * static_cast<float>(in.around(5)), 15.0f * static_cast<float>(in.around(5))};
      commit(s, [&](Drawing& d) { d.move_shapes(moved, by); });
      break;
    }
    case 2: pins(s, in, m); break;
    default: {
      const doc::RouteId route = pick(in, m.routes);
      commit(s, [&](Drawing& d) { d.remove(widget::DeleteRequest::Route{route}); });
    }
  }
  // The wires are checked after every big gesture, changed or not, and no id or round-trip check
  // runs here.
  check_wires(s.scene);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  // A one-byte input of kBigSample takes the small-sample path.
  if (size > 1 && data[0] == kBigSample) {
    (void)in.byte();
    // The flag is read before the environment check, so the input is read alike with or without
    // the 50 x 50 sample.
    const bool larger = in.flag() && larger_allowed();
    Session s{big_start(larger), {}, {}, {}};
    last_ops = &s.scene.last_ops;
    for (int n = 0; n < kMaxBigGestures && !in.done(); ++n) big_gesture(s, in);
    return 0;
  }
  const std::vector<Scene>& all = starts();
  Session s{all[in.below(static_cast<std::uint32_t>(all.size()))], {}, {}, {}};
  // ever starts with the sample's ids, so an id the sample held and a gesture deleted counts as
  // coming back if it reappears.
  s.ever = ids_of(s.scene.document);
  last_ops = &s.scene.last_ops;
  // The run stops after 16 gestures, when the input is used up, or once the document holds more
  // than 400 records.
  for (int n = 0; n < kMaxGestures && !in.done() && entity_count(s.scene.document) <= kMaxEntities; ++n) {
    // The copy before the gesture is what check compares the stamp, marks and ids against.
    const doc::Document before = s.scene.document;
    // Restored ids hold for one gesture only.
    s.restored.clear();
    one_gesture(s, in);
    check(s, before);
  }
  return 0;
}
