#include "editor/procedures/bench_frames.h"

#include <cstdlib>

#include "doc/id.h"

namespace quernel::editor::procedures {

std::uint32_t bench_frames(const char* value) {
  if (value == nullptr) return DEFAULT_BENCH_FRAMES;
  // The decimal reader of id numbers takes exactly this form.
  return doc::read_decimal_u32(value).value_or(DEFAULT_BENCH_FRAMES);
}

std::uint32_t bench_frames_from_environment() { return bench_frames(std::getenv("BENCH_FRAMES")); }

}  // namespace quernel::editor::procedures
