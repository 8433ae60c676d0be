#pragma once
// A shaper with what a recording needs, for callers without a host of their
// own: each canvas is a recording of one 60 Hz frame.

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>

#include "paint/palette.h"
#include "paint/recording.h"
#include "text/shaper.h"

namespace quernel::text {

class Measured {
 public:
  static constexpr std::chrono::nanoseconds FRAME_INTERVAL{16'666'667};

  [[nodiscard]] static std::expected<Measured, UnknownFace> create(std::size_t face_index, paint::Palette palette);

  // A fresh recording over the shaper at scale 1 and no pan, timed at the
  // frame clock, which then moves on by one frame interval. The recording
  // reads the shaper, which stays put when the Measured is moved.
  paint::Recording<Shaper> canvas(paint::View view);

  const Shaper& shaper() const { return *shaper_; }
  const paint::Palette& palette() const { return palette_; }
  std::chrono::nanoseconds clock() const { return clock_; }

 private:
  Measured(std::unique_ptr<Shaper> shaper, paint::Palette palette)
      : shaper_(std::move(shaper)), palette_(palette) {}

  std::unique_ptr<Shaper> shaper_;
  paint::Palette palette_;
  std::chrono::nanoseconds clock_{0};
};

}  // namespace quernel::text
