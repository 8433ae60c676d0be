#pragma once
// The JSON forms of the seven entity records and of the label and icon they
// carry: an object with the record's field names as keys, in declared order,
// each key left out while its field holds the default (a default record is
// "{}"). Readers take the object form (keys in any order, a key at most once,
// unknown keys skipped, missing fields at their defaults) or the array form
// (the field values in declared order, fewer leaving the rest at their
// defaults); anything else is "invalid type: ..., expected struct Block" and
// so on.

#include <optional>
#include <vector>

#include "doc/icon.h"
#include "doc/json_values.h"
#include "doc/label.h"
#include "doc/non_zero.h"
#include "doc/records.h"

namespace quernel::doc {

void write_json(json::Writer& writer, const Label& label);
void write_json(json::Writer& writer, const Icon& icon);
void write_json(json::Writer& writer, const Block& block);
void write_json(json::Writer& writer, const Pin& pin);
void write_json(json::Writer& writer, const Route& route);
void write_json(json::Writer& writer, const RouteLabel& label);
void write_json(json::Writer& writer, const Text& text);
void write_json(json::Writer& writer, const Area& area);
void write_json(json::Writer& writer, const Image& image);

bool read_json(json::Reader& reader, Label& label);
bool read_json(json::Reader& reader, Icon& icon);
bool read_json(json::Reader& reader, Block& block);
bool read_json(json::Reader& reader, Pin& pin);
bool read_json(json::Reader& reader, Route& route);
bool read_json(json::Reader& reader, RouteLabel& label);
bool read_json(json::Reader& reader, Text& text);
bool read_json(json::Reader& reader, Area& area);
bool read_json(json::Reader& reader, Image& image);

// A waypoint list: a JSON array of waypoints, in order.
void write_json(json::Writer& writer, const std::vector<Waypoint>& waypoints);
bool read_json(json::Reader& reader, std::vector<Waypoint>& waypoints);

// A text box's width: a JSON integer from 1 to 4294967295, or null for none.
void write_json(json::Writer& writer, const std::optional<NonZeroU32>& width);
bool read_json(json::Reader& reader, std::optional<NonZeroU32>& width);

}  // namespace quernel::doc
