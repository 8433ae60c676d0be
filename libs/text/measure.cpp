/*
 * Makes a Measured from a shaper of one face and hands out recordings, each stamped with the frame
 * clock before that clock moves on.
 */
#include "text/measure.h"

#include "base/assert.h"

namespace quernel::text {

std::expected<Measured, UnknownFace> Measured::create(std::size_t face_index,
                                                      paint::Palette palette) {
  auto shaper = Shaper::create(face_index);
  if (!shaper) return std::unexpected(shaper.error());
  return Measured(std::make_unique<Shaper>(std::move(*shaper)), palette);
}

paint::Recording<Shaper> Measured::canvas(paint::View view) {
  // Taken before the step, so the first canvas is timed at zero.
  const std::chrono::nanoseconds time = clock_;
  QUERNEL_ASSERT(clock_ <= std::chrono::nanoseconds::max() - FRAME_INTERVAL, "overflow when adding durations");
  clock_ += FRAME_INTERVAL;
  return paint::Recording<Shaper>(*shaper_, palette_, view, 1.0f, {}, {FRAME_INTERVAL, time});
}

}  // namespace quernel::text
