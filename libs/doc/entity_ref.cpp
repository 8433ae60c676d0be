/*
 * Turns an entity reference into narration text: a fixed word for the document, "asset" and the
 * hash for an asset, or else the kind's word followed by the id.
 */
#include "doc/entity_ref.h"

#include <fmt/format.h>

namespace quernel::doc {

std::string display_text(const EntityRef& ref) {
  return std::visit(
      []<class T>(const T& target) -> std::string {
        if constexpr (std::is_same_v<T, EntityRef::Document>) {
          return "document";
        } else if constexpr (std::is_same_v<T, AssetHash>) {
          return fmt::format("asset {}", target);
        } else {
          return fmt::format("{} {}", T::Kind::word, target);
        }
      },
      ref.target);
}

}  // namespace quernel::doc
