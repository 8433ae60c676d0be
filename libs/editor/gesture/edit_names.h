/*
 * Gives each kind of edit a gesture can author a fixed name. The name travels with the edit into
 * the events that authoring, declining or withholding emits.
 */
#pragma once
// The names a gesture's edits carry in their events, one per kind of
// request a drawing forwards. They are part of what a host's log shows.

#include <string_view>

namespace quernel::editor::gesture::edit_name {

// Each value is its constant's name in lower case, so a log line can be matched back to its
// constant. Changing a value changes what hosts' logs show.
inline constexpr std::string_view ADD_BLOCK = "add_block";
inline constexpr std::string_view ADD_TEXT_BOX = "add_text_box";
inline constexpr std::string_view ADD_PORT_AUTO_NAMED = "add_port_auto_named";
inline constexpr std::string_view ADD_AREA = "add_area";
inline constexpr std::string_view ADD_PIN = "add_pin";
inline constexpr std::string_view ADD_IMAGE = "add_image";
inline constexpr std::string_view SET_ICON = "set_icon";
inline constexpr std::string_view ADD_ROUTE_LABEL = "add_route_label";
inline constexpr std::string_view PLACE_ROUTE_LABEL = "place_route_label";
inline constexpr std::string_view SET_BLOCK_LOCKED = "set_block_locked";
inline constexpr std::string_view SET_PIN_TAG = "set_pin_tag";
inline constexpr std::string_view CYCLE_PIN_KIND = "cycle_pin_kind";
inline constexpr std::string_view RELOCATE_PINS = "relocate_pins";
inline constexpr std::string_view NUDGE_PINS = "nudge_pins";
inline constexpr std::string_view FLIP_BLOCK_VERTICAL = "flip_block_vertical";
inline constexpr std::string_view FLIP_SHAPE_PINS = "flip_shape_pins";
inline constexpr std::string_view MOVE_PIN_SNAPPED = "move_pin_snapped";
inline constexpr std::string_view MOVE_SHAPE = "move_shape";
inline constexpr std::string_view MOVE_SHAPES = "move_shapes";
inline constexpr std::string_view RESIZE_SHAPE = "resize_shape";
inline constexpr std::string_view TRIM_PARTIAL_ROUTE_APPROACHES = "trim_partial_route_approaches";
inline constexpr std::string_view REROUTE = "reroute";
inline constexpr std::string_view REROUTE_BLOCK = "reroute_block";
inline constexpr std::string_view DELETE = "delete";
inline constexpr std::string_view SHAPE_TARGETS = "shape_targets";
// The wire-riding step of sealing.
inline constexpr std::string_view SOLVE_RIDER = "solve_rider";

}  // namespace quernel::editor::gesture::edit_name
