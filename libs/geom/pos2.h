/*
 * Pos2 marks a place and Vec2 a displacement. A point minus a point gives a Vec2, a point plus or
 * minus a Vec2 gives a Pos2, and no operator adds two points. Equality compares the float fields
 * exactly, so a NaN field makes a value unequal to itself.
 */
#pragma once
// World geometry in 32-bit float pixels: points and displacements.

#include <cmath>
#include <string>

namespace quernel::geom {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  friend constexpr bool operator==(Vec2, Vec2) = default;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
};

struct Pos2 {
  float x = 0.0f;
  float y = 0.0f;
  friend constexpr bool operator==(Pos2, Pos2) = default;
  constexpr Pos2 operator+(Vec2 v) const { return {x + v.x, y + v.y}; }
  constexpr Pos2 operator-(Vec2 v) const { return {x - v.x, y - v.y}; }
  constexpr Vec2 operator-(Pos2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 to_vec2() const { return {x, y}; }
  // std::hypot avoids the overflow that squaring large coordinates would cause.
  float distance(Pos2 o) const { return std::hypot(x - o.x, y - o.y); }
};

constexpr Pos2 pos2(float x, float y) { return {x, y}; }
constexpr Vec2 vec2(float x, float y) { return {x, y}; }

// Diagnostic texts: "[x y]" with `precision` digits after the point.
std::string debug_text(Pos2 p, int precision = 1);
std::string debug_text(Vec2 v, int precision = 1);

}  // namespace quernel::geom
