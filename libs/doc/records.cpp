// Diagnostic texts of the records and of the value parts they carry.

#include "doc/records.h"

#include "base/debug_struct.h"
#include "base/debug_text.h"
#include "doc/title_block.h"

namespace quernel::doc {

// The name goes through debug_quote, so quotes inside it come out escaped. Side and offset use
// their own debug_text overloads, so a default label prints as Label { name: "", side: Top,
// offset: FracVal(0), hidden: false }.
std::string debug_text(const Label& label) {
  return base::DebugStruct("Label")
      .field("name", base::debug_quote(label.name))
      .field("side", debug_text(label.side))
      .field("offset", debug_text(label.offset))
      .field("hidden", base::debug_bool(label.hidden))
      .finish();
}

std::string debug_text(const Icon& icon) {
  // Asset and rect each expand to their own struct text nested inside this one.
  return base::DebugStruct("Icon").field("asset", debug_text(icon.asset)).field("rect", debug_text(icon.rect)).finish();
}

// Icon, title and type_label each expand to a full nested struct, so records_test can find
// "type_label: Label {" in a block's text.
std::string debug_text(const Block& block) {
  return base::DebugStruct("Block")
      .field("parent", debug_text(block.parent))
      .field("rect", debug_text(block.rect))
      .field("locked", base::debug_bool(block.locked))
      .field("role", debug_text(block.role))
      .field("icon", debug_text(block.icon))
      .field("title", debug_text(block.title))
      .field("type_label", debug_text(block.type_label))
      .finish();
}

// Fields appear in declaration order, and slot delegates to the PinSlot overload. A default pin
// therefore contains slot: PinSlot { side: West, offset: 0 }, dir: Input.
std::string debug_text(const Pin& pin) {
  return base::DebugStruct("Pin")
      .field("owner", debug_text(pin.owner))
      .field("name", base::debug_quote(pin.name))
      .field("type_name", base::debug_quote(pin.type_name))
      .field("tag", base::debug_quote(pin.tag))
      .field("tag_hidden", base::debug_bool(pin.tag_hidden))
      .field("rect", debug_text(pin.rect))
      .field("slot", debug_text(pin.slot))
      .field("dir", debug_text(pin.dir))
      .field("port_accent", debug_text(pin.port_accent))
      .field("flip_lr", base::debug_bool(pin.flip_lr))
      .finish();
}

// Waypoints print as a bracketed list, each through its own debug_text. The ids print with a
// letter prefix, for example owner: b0, from: p1.
std::string debug_text(const Route& route) {
  return base::DebugStruct("Route")
      .field("owner", debug_text(route.owner))
      .field("name", base::debug_quote(route.name))
      .field("role", debug_text(route.role))
      .field("waypoints", base::debug_list(route.waypoints, [](Waypoint w) { return debug_text(w); }))
      .field("from", debug_text(route.from))
      .field("to", debug_text(route.to))
      .finish();
}

// The owner is a RouteId, so it prints as r3 rather than b3.
std::string debug_text(const RouteLabel& label) {
  return base::DebugStruct("RouteLabel").field("owner", debug_text(label.owner)).field("pos", debug_text(label.pos)).finish();
}

std::string debug_text(const Text& text) {
  // An unset width prints None, and a set one prints its value, as in Some(5).
  return base::DebugStruct("Text")
      .field("owner", debug_text(text.owner))
      .field("text", base::debug_quote(text.text))
      .field("pos", debug_text(text.pos))
      .field("role", debug_text(text.role))
      .field("width", text.width ? "Some(" + std::to_string(text.width->get()) + ")" : "None")
      .finish();
}

std::string debug_text(const Area& area) {
  return base::DebugStruct("Area")
      .field("owner", debug_text(area.owner))
      .field("rect", debug_text(area.rect))
      .field("role", debug_text(area.role))
      .field("title", debug_text(area.title))
      .finish();
}

std::string debug_text(const Image& image) {
  return base::DebugStruct("Image")
      .field("owner", debug_text(image.owner))
      .field("asset", debug_text(image.asset))
      .field("rect", debug_text(image.rect))
      .finish();
}

// Top is a BlockId and prints like b4, beside the quoted name.
std::string debug_text(const TitleBlock& title_block) {
  return base::DebugStruct("TitleBlock")
      .field("name", base::debug_quote(title_block.name))
      .field("top", debug_text(title_block.top))
      .finish();
}

}  // namespace quernel::doc
