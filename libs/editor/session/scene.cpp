#include "editor/session/scene.h"

#include <utility>

#include "editor/gesture/narrations.h"
#include "editor/widget/lay/refresh_routes.h"

namespace quernel::editor::session {
namespace {

std::expected<doc::Document, doc::FoldError> folded(const doc::Document& document, std::string label,
                                                    std::vector<doc::OpCodes> ops) {
  return document.try_apply(doc::Commit{std::move(label), std::move(ops)});
}

}  // namespace

std::expected<Scene, doc::FoldError> Scene::make(std::vector<doc::OpCodes> ops) {
  auto document = folded(doc::Document(), "Built a scene", std::move(ops));
  if (!document) return std::unexpected(std::move(document.error()));
  Scene scene;
  scene.document = std::move(*document);
  return scene;
}

std::expected<void, doc::FoldError> Scene::apply(std::vector<doc::OpCodes> ops) {
  auto next = folded(document, "Edited the scene", std::move(ops));
  if (!next) return std::unexpected(std::move(next.error()));
  document = std::move(*next);
  return {};
}

widget::Drawing Scene::drawing() {
  const doc::DocView view = gesture.read_view(index.view(document));
  // The wires first: their refresh brings accents of the document it last
  // laid up to this one through the changed wires, sparing the rebuild.
  // Only the scope drawn is laid, and its pins' accents taken: the
  // document's other scopes wait until they are drawn or asked about.
  const doc::BlockId scope = scopes.last().value_or(doc::ROOT);
  widget::refresh_scope_routes(presentation, view, scope);
  presentation.refresh_scope_accents(view, scope);
  return widget::Drawing{{
      .document = document, .index = index, .scopes = scopes, .presentation = presentation, .gesture = gesture}};
}

std::expected<std::vector<std::string>, doc::FoldError> Scene::seal_narrated() {
  std::vector<std::string> lines = gesture::narrations(gesture.builder.ops);
  const std::optional<doc::Commit> commit = gesture.seal(std::string(edit::describe::EDIT));
  if (commit) {
    auto next = document.try_apply(*commit);
    if (!next) return std::unexpected(std::move(next.error()));
    document = std::move(*next);
  }
  return lines;
}

}  // namespace quernel::editor::session
