/*
 * Checks how a BENCH_FRAMES value reads as a frame count, and how the route tool's line reads when
 * no frame was timed.
 */
#include "editor/procedures/bench_frames.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "editor/procedures/catalog.h"

namespace quernel::editor::procedures {
namespace {

TEST(BenchFrames, AnUnsigned32BitDecimalElseFive) {
  struct Case {
    const char* value;
    std::uint32_t frames;
  };
  // Refused: unset, empty, any sign but one leading plus, spaces, hex, and anything past
  // 4294967295. Accepted: leading zeros and that maximum itself.
  const Case cases[] = {
      {nullptr, 5},       {"", 5},           {"abc", 5},        {"-3", 5},         {"-0", 5},
      {"+", 5},           {"-", 5},          {" 7", 5},         {"7 ", 5},         {"0x10", 5},
      {"4294967296", 5},  {"99999999999", 5}, {"\xff", 5},       {"+7", 7},         {"12", 12},
      {"0", 0},           {"007", 7},        {"4294967295", 4294967295u},
  };
  for (const Case& c : cases) EXPECT_EQ(bench_frames(c.value), c.frames) << (c.value ? c.value : "(unset)");
}

TEST(BenchFrames, NoFrameTimedReadsNotAvailable) {
  using std::chrono::milliseconds;
  const std::string not_available = "N=25 RouteTool preview frame (scratch_closed_router): n/a (0 frames)\n";
  // With zero frames the elapsed time is ignored. With four frames, 30 ms over 4 prints 7.500ms.
  EXPECT_EQ(route_tool_line(milliseconds(0), 0), not_available);
  EXPECT_EQ(route_tool_line(milliseconds(30), 0), not_available);
  EXPECT_EQ(route_tool_line(milliseconds(30), 4),
            "N=25 RouteTool preview frame (scratch_closed_router): 7.500ms (4 frames)\n");
}

}  // namespace
}  // namespace quernel::editor::procedures
