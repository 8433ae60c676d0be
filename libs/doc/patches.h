/*
 * Declares one patch type per record kind, each a variant of one-field alternatives made by the
 * macro below, so a patch names exactly one field and carries its new value. KindUpdate maps each
 * entity kind tag to its patch type, and update_t gives generic code that type. apply writes the
 * named field into a record, and debug_text renders a patch for diagnostics. Block and area title
 * patches nest a LabelUpdate, so one outer patch reaches one field of one label.
 */
#pragma once
// Patches: each variant overwrites exactly one field of a record (for the
// label patches, one field of that label). The variants follow the field
// order of their record. A route's ends have no patch: a wire changes ends
// only by being deleted and created anew.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "doc/records.h"

namespace quernel::doc {

// Each patch is a variant of one-field alternatives; it converts implicitly
// from any of them, so `BlockUpdate::Rect{r}` serves where a BlockUpdate is
// wanted.
#define QUERNEL_PATCH_ALTERNATIVE(Name, Type)                          \
  struct Name {                                                        \
    static constexpr std::string_view name = #Name;                    \
    Type value;                                                        \
    friend bool operator==(const Name&, const Name&) = default;        \
  }

// The patch for one field of a Label; Block and Area wrap it, so it does not stand alone against a
// record kind.
struct LabelUpdate {
  QUERNEL_PATCH_ALTERNATIVE(Name, std::string);
  QUERNEL_PATCH_ALTERNATIVE(Side, LabelSide);
  QUERNEL_PATCH_ALTERNATIVE(Offset, FracVal);
  QUERNEL_PATCH_ALTERNATIVE(Hidden, bool);
  using Change = std::variant<Name, Side, Offset, Hidden>;
  Change change;

  // The requires clause drops this constructor for any type the variant cannot hold. For
  // LabelUpdate itself no alternative is constructible from it, so copying from a non-const lvalue
  // still uses the implicit copy constructor. Without the clause the forwarding template would be
  // the better match and would try to build the variant from a LabelUpdate.
  template <class T>
    requires std::constructible_from<Change, T&&>
  LabelUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  // Defaulted equality compares the held variant, so patches holding different alternatives are
  // never equal, even when their values would print alike.
  friend bool operator==(const LabelUpdate&, const LabelUpdate&) = default;
};

struct BlockUpdate {
  // Parent holds a BlockId, so a block is re-parented by id.
  QUERNEL_PATCH_ALTERNATIVE(Parent, BlockId);
  QUERNEL_PATCH_ALTERNATIVE(Rect, GridRect);
  QUERNEL_PATCH_ALTERNATIVE(Locked, bool);
  QUERNEL_PATCH_ALTERNATIVE(Role, doc::Role);
  // The whole icon; the all-zero icon removes it.
  QUERNEL_PATCH_ALTERNATIVE(Icon, doc::Icon);
  // Title and TypeLabel each wrap a whole LabelUpdate, so one BlockUpdate changes one field of one
  // of the block's two labels and leaves the other label untouched.
  QUERNEL_PATCH_ALTERNATIVE(Title, LabelUpdate);
  QUERNEL_PATCH_ALTERNATIVE(TypeLabel, LabelUpdate);
  using Change = std::variant<Parent, Rect, Locked, Role, Icon, Title, TypeLabel>;
  Change change;

  template <class T>
    requires std::constructible_from<Change, T&&>
  BlockUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  friend bool operator==(const BlockUpdate&, const BlockUpdate&) = default;
};

struct PinUpdate {
  // Owner holds a BlockId, so the pin is reassigned to another block by id.
  QUERNEL_PATCH_ALTERNATIVE(Owner, BlockId);
  QUERNEL_PATCH_ALTERNATIVE(Name, std::string);
  QUERNEL_PATCH_ALTERNATIVE(TypeName, std::string);
  QUERNEL_PATCH_ALTERNATIVE(Tag, std::string);
  QUERNEL_PATCH_ALTERNATIVE(TagHidden, bool);
  QUERNEL_PATCH_ALTERNATIVE(Rect, GridRect);
  // Side and offset together.
  QUERNEL_PATCH_ALTERNATIVE(Slot, PinSlot);
  QUERNEL_PATCH_ALTERNATIVE(Dir, PinDir);
  // PortAccent reuses the Role type, not a type of its own.
  QUERNEL_PATCH_ALTERNATIVE(PortAccent, Role);
  // FlipLR is a plain bool, written as given, not toggled.
  QUERNEL_PATCH_ALTERNATIVE(FlipLR, bool);
  using Change = std::variant<Owner, Name, TypeName, Tag, TagHidden, Rect, Slot, Dir, PortAccent, FlipLR>;
  Change change;

  template <class T>
    requires std::constructible_from<Change, T&&>
  PinUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  friend bool operator==(const PinUpdate&, const PinUpdate&) = default;
};

struct RouteUpdate {
  QUERNEL_PATCH_ALTERNATIVE(Owner, BlockId);
  QUERNEL_PATCH_ALTERNATIVE(Name, std::string);
  QUERNEL_PATCH_ALTERNATIVE(Role, doc::Role);
  // The whole corner list.
  QUERNEL_PATCH_ALTERNATIVE(Waypoints, std::vector<Waypoint>);
  using Change = std::variant<Owner, Name, Role, Waypoints>;
  Change change;

  template <class T>
    requires std::constructible_from<Change, T&&>
  RouteUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  friend bool operator==(const RouteUpdate&, const RouteUpdate&) = default;
};

struct RouteLabelUpdate {
  // A route label's Owner is a RouteId, not a BlockId as for the other kinds, so it moves between
  // routes rather than blocks.
  QUERNEL_PATCH_ALTERNATIVE(Owner, RouteId);
  // Pos is a FracVal; the tests store -3, so negative positions pass through unchanged.
  QUERNEL_PATCH_ALTERNATIVE(Pos, FracVal);
  using Change = std::variant<Owner, Pos>;
  Change change;

  template <class T>
    requires std::constructible_from<Change, T&&>
  RouteLabelUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  friend bool operator==(const RouteLabelUpdate&, const RouteLabelUpdate&) = default;
};

struct TextUpdate {
  QUERNEL_PATCH_ALTERNATIVE(Owner, BlockId);
  QUERNEL_PATCH_ALTERNATIVE(Text, std::string);
  // Unlike the other kinds, a text is placed by a single GridPoint rather than a GridRect.
  QUERNEL_PATCH_ALTERNATIVE(Pos, GridPoint);
  QUERNEL_PATCH_ALTERNATIVE(Role, doc::Role);
  // An empty value clears the width.
  QUERNEL_PATCH_ALTERNATIVE(Width, std::optional<NonZeroU32>);
  using Change = std::variant<Owner, Text, Pos, Role, Width>;
  Change change;

  template <class T>
    requires std::constructible_from<Change, T&&>
  TextUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  friend bool operator==(const TextUpdate&, const TextUpdate&) = default;
};

struct AreaUpdate {
  QUERNEL_PATCH_ALTERNATIVE(Owner, BlockId);
  QUERNEL_PATCH_ALTERNATIVE(Rect, GridRect);
  QUERNEL_PATCH_ALTERNATIVE(Role, doc::Role);
  QUERNEL_PATCH_ALTERNATIVE(Title, LabelUpdate);
  using Change = std::variant<Owner, Rect, Role, Title>;
  Change change;

  template <class T>
    requires std::constructible_from<Change, T&&>
  AreaUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  friend bool operator==(const AreaUpdate&, const AreaUpdate&) = default;
};

struct ImageUpdate {
  QUERNEL_PATCH_ALTERNATIVE(Owner, BlockId);
  QUERNEL_PATCH_ALTERNATIVE(Asset, AssetHash);
  // Rect here is a ScreenRect, whereas the other kinds' Rect patches carry a GridRect.
  QUERNEL_PATCH_ALTERNATIVE(Rect, ScreenRect);
  using Change = std::variant<Owner, Asset, Rect>;
  Change change;

  template <class T>
    requires std::constructible_from<Change, T&&>
  ImageUpdate(T&& alternative) : change(std::forward<T>(alternative)) {}
  friend bool operator==(const ImageUpdate&, const ImageUpdate&) = default;
};

#undef QUERNEL_PATCH_ALTERNATIVE

// The patch type of each kind.
template <EntityKind K>
struct KindUpdate;
// The primary template is declared but never defined, so update_t for a kind with no
// specialization here fails to compile.
template <>
struct KindUpdate<BlockKind> {
  using type = BlockUpdate;
};
template <>
struct KindUpdate<PinKind> {
  using type = PinUpdate;
};
template <>
struct KindUpdate<RouteKind> {
  using type = RouteUpdate;
};
template <>
struct KindUpdate<RouteLabelKind> {
  using type = RouteLabelUpdate;
};
template <>
struct KindUpdate<TextKind> {
  using type = TextUpdate;
};
template <>
struct KindUpdate<AreaKind> {
  using type = AreaUpdate;
};
template <>
struct KindUpdate<ImageKind> {
  using type = ImageUpdate;
};

// Lets generic code name the patch type of a kind, for example update_t<PinKind> is PinUpdate.
template <EntityKind K>
using update_t = typename KindUpdate<K>::type;

// Writes the one field the patch names.
void apply(Label& label, const LabelUpdate& patch);
void apply(Block& block, const BlockUpdate& patch);
void apply(Pin& pin, const PinUpdate& patch);
void apply(Route& route, const RouteUpdate& patch);
void apply(RouteLabel& label, const RouteLabelUpdate& patch);
void apply(Text& text, const TextUpdate& patch);
void apply(Area& area, const AreaUpdate& patch);
void apply(Image& image, const ImageUpdate& patch);

// "Rect(GridRect { ... })", "Title(Offset(FracVal(3)))".
std::string debug_text(const LabelUpdate& patch);
std::string debug_text(const BlockUpdate& patch);
std::string debug_text(const PinUpdate& patch);
std::string debug_text(const RouteUpdate& patch);
std::string debug_text(const RouteLabelUpdate& patch);
std::string debug_text(const TextUpdate& patch);
std::string debug_text(const AreaUpdate& patch);
std::string debug_text(const ImageUpdate& patch);

}  // namespace quernel::doc
