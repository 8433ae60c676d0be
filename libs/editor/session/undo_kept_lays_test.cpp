// Undo and redo over a history whose lays the session keeps: jumps back to
// the document as opened (a sheet without stored corners, whose first
// commit lays every wire again), to documents near a kept lay and far from
// it, each drawing what a new session over that document draws, and edits
// after them too (what a kept lay brings back is what later refreshes read).

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/laid_in_full.h"
#include "editor/session/testing/random_commits.h"

namespace quernel::editor::session {
namespace {

// A walk of random commits from the 10 x 10 sample as built, the documents
// it leads through kept as a host's history.
struct Walked {
  Scene scene;
  std::vector<doc::Document> history;
};

Walked walked(std::uint32_t seed, std::size_t kept_most, int steps) {
  Walked out{*lowered_scene(*doc::fixtures::scale::build_scale(10)), {}};
  out.scene.presentation.routes.kept_most = kept_most;
  (void)out.scene.drawing();
  out.history.push_back(out.scene.document);
  testing::RandomCommits commits(out.scene, seed);
  while (out.history.size() < static_cast<std::size_t>(steps) + 1) {
    bool made = false;
    (void)commits.step(&made);
    if (made && out.scene.document.stamp() != out.history.back().stamp()) out.history.push_back(out.scene.document);
  }
  return out;
}

void expect_as_a_new_session(Scene& scene, const std::string& at) {
  const std::vector<std::string> differences = testing::geometry_differences(scene);
  EXPECT_TRUE(differences.empty()) << at << ": " << fmt::format("{}", fmt::join(differences, "; "));
}

TEST(UndoKeptLays, JumpsThroughTheHistoryDrawWhatANewSessionDraws) {
  for (const std::size_t kept_most : {std::size_t{4}, std::size_t{1}, std::size_t{0}}) {
    SCOPED_TRACE(fmt::format("at most {} kept", kept_most));
    Walked w = walked(3, kept_most, 10);
    Scene& scene = w.scene;
    // The first commit stored every wire's corners: the lay of the document
    // as opened was kept.
    EXPECT_EQ(scene.presentation.routes.kept.size(), kept_most == 0 ? 0u : 1u);
    scene.document = w.history.front();
    expect_as_a_new_session(scene, "back to the document as opened");
    scene.document = w.history.back();
    expect_as_a_new_session(scene, "forward to the walk's end");
    EXPECT_LE(scene.presentation.routes.kept.size(), kept_most);

    std::mt19937 rng(kept_most + 1);
    for (int jump = 0; jump < 16; ++jump) {
      const auto at = std::uniform_int_distribution<std::size_t>(0, w.history.size() - 1)(rng);
      scene.document = w.history[at];
      expect_as_a_new_session(scene, fmt::format("jump {} to document {}", jump, at));
      EXPECT_LE(scene.presentation.routes.kept.size(), kept_most);
    }
  }
}

// After an undo takes up a kept lay, the session edits on from it: each
// later commit's refresh reads the sites and deferrals it brought back.
TEST(UndoKeptLays, EditsAfterAnUndoToAKeptLayDrawWhatANewSessionDraws) {
  Walked w = walked(5, 4, 6);
  Scene& scene = w.scene;
  scene.document = w.history.front();
  (void)scene.drawing();
  testing::RandomCommits more(scene, 11);
  for (int step = 0; step < 10; ++step) {
    const std::string what = more.step();
    expect_as_a_new_session(scene, fmt::format("step {} ({}) after the undo", step, what));
  }
  // And a copy of the session, which starts without the kept lays, jumps
  // as the original does.
  Scene copy = scene;
  EXPECT_TRUE(copy.presentation.routes.kept.empty());
  copy.document = w.history.back();
  expect_as_a_new_session(copy, "a copy's jump to the walk's end");
}

}  // namespace
}  // namespace quernel::editor::session
