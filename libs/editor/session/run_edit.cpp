#include "editor/session/run_edit.h"

namespace quernel::editor::session {

std::expected<void, doc::FoldError> rename_title(Scene& scene, edit::TitleTarget target, std::string_view name) {
  return run_edit(scene, RENAME_TITLE, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::rename_title(view.doc, target, name, builder);
  });
}

}  // namespace quernel::editor::session
