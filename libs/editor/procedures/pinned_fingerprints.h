#pragma once
// The routed-geometry fingerprints the wires of every build must give:
// the tests hold the fingerprints to them, and the main job's table
// judges its printed fingerprints against them. A change that moves a
// wire on purpose updates them here.

#include <string_view>

#include "editor/procedures/demo.h"
#include "editor/procedures/fingerprints.h"

namespace quernel::editor::procedures {

struct PinnedFingerprint {
  // The sheet as the fingerprint line names it.
  std::string_view sheet;
  Fingerprint fingerprint;
};

inline constexpr std::string_view GRID_SHEET = "N=10";

inline constexpr PinnedFingerprint PINNED_FINGERPRINTS[] = {
    {GRID_SHEET, {0x3e2f87dd24a50875, 954}},
    {DEMO_NAME, {0x265d36e82f30479b, 22}},
};

}  // namespace quernel::editor::procedures
