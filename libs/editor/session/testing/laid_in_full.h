#pragma once
// A session's wire geometry against the full path's: every wire of its
// document laid afresh on a presentation that never saw it, for tests that
// hold the refresh that lays only what changed to what a whole refresh
// draws.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/presentation/presentation.h"
#include "editor/session/scene.h"
#include "editor/widget/lay/laid_scopes.h"
#include "editor/widget/lay/materialize_document.h"

namespace quernel::editor::testing {

// Every route's geometry, crossings included, laid in full for the document
// on a presentation that never saw it before.
inline presentation::Presentation laid_in_full(const doc::Document& document) {
  doc::DocIndex index = doc::DocIndex::of(document);
  presentation::Presentation out;
  out.routes.stamp = document.stamp();
  widget::materialize_document(index.view(document), out);
  return out;
}

// The differences between the session's refreshed geometry and the full
// path's, one line each, and whether the pin accents differ, over the
// scopes the session has laid and taken the accents of (those it drew or
// was asked about).
inline std::vector<std::string> geometry_differences(session::Scene& scene) {
  (void)scene.drawing();
  const presentation::Presentation full = laid_in_full(scene.document);
  std::vector<std::string> out;
  const auto& mine = scene.presentation.routes.geometry;
  for (const auto& [id, g] : full.routes.geometry) {
    if (!widget::scope_laid(scene.presentation, scene.document, scene.document.route(id)->owner)) continue;
    const auto it = mine.find(id);
    if (it == mine.end()) {
      out.push_back(fmt::format("r{} missing", id.value));
    } else if (!(it->second.edges == g.edges && it->second.start == g.start && it->second.end == g.end)) {
      out.push_back(fmt::format("r{} edges differ", id.value));
    } else if (it->second.crossings != g.crossings) {
      out.push_back(fmt::format("r{} crossings differ", id.value));
    }
  }
  for (const auto& [id, g] : mine)
    if (!full.routes.geometry.contains(id)) out.push_back(fmt::format("r{} should be gone", id.value));
  presentation::Presentation accents;
  accents.refresh_accents(scene.document);
  const auto& taken = scene.presentation.accents.scopes;
  for (const auto& [key, accent] : accents.accents.table) {
    if (taken && !taken->contains(key.scope)) continue;
    const auto it = scene.presentation.accents.table.find(key);
    if (it == scene.presentation.accents.table.end() || it->second != accent) {
      out.emplace_back(std::string_view{"the pin accents differ"});
      break;
    }
  }
  return out;
}

}  // namespace quernel::editor::testing
