#pragma once
// What layout needs of a face, in font units, as the face reports them
// (hhea, or the OS/2 typographic values when the face asks for those).

namespace quernel::text {

struct FaceMetrics {
  float units_per_em = 1000.0f;
  float ascent = 0.0f;
  float descent = 0.0f;  // negative below the baseline
  float leading = 0.0f;  // line gap

  // The height of one row at a font size: (ascent - descent + leading) x size / units per em.
  float line_height(float size) const { return (ascent - descent + leading) * size / units_per_em; }
};

}  // namespace quernel::text
