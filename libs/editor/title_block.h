#pragma once
// The drawing sheet's title block as a grid of captioned cells: the
// diagram's name and author, its revision and date, the scope drawn and,
// for a document opened from an export, where it came from. Text only; the
// host lays the cells out and paints them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/provenance.h"

namespace quernel::editor {

// A cell's value: one text, or the scope's names from the root down.
struct CellText {
  std::string text;
  friend bool operator==(const CellText&, const CellText&) = default;
};
struct CellPath {
  std::vector<std::string> segments;
  friend bool operator==(const CellPath&, const CellPath&) = default;
};
using CellValue = std::variant<CellText, CellPath>;

// Title marks the one cell that names the diagram.
enum class Emphasis : std::uint8_t { Title, Body };

struct Cell {
  std::string_view caption;  // static, ends in a colon
  CellValue value;
  Emphasis emphasis = Emphasis::Body;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// `left` and `right` form the head (as tall as the longer of the two);
// `wide` holds the lines that span the whole width.
struct Grid {
  std::vector<Cell> left;
  std::vector<Cell> right;
  std::vector<Cell> wide;
  friend bool operator==(const Grid&, const Grid&) = default;
};

struct TitleBlock {
  std::string name;
  std::string author;
  std::optional<std::string> date;  // shown as stored
  std::optional<store::Provenance> provenance;
  std::uint64_t rev = 0;  // of the document on the canvas

  // The grid for the scope whose names (root down) are `path`; the root
  // reads as the single segment "Root".
  Grid grid(std::span<const std::string> path) const;
};

}  // namespace quernel::editor
