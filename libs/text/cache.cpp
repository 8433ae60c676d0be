/*
 * Out-of-line lookup and store for the layout cache, keyed on text, font size and wrap width.
 */
#include "text/cache.h"

namespace quernel::text {

const paint::Layout* LayoutCache::get(std::string_view text, const paint::FontSpec& font,
                                      float wrap) const {
  const auto found = map_.find(key(text, font, wrap));
  // Returns a pointer into the map, or null when the key is absent.
  return found == map_.end() ? nullptr : &found->second;
}

void LayoutCache::put(std::string_view text, const paint::FontSpec& font, float wrap,
                      paint::Layout layout) {
  // Eviction is wholesale: at CAPACITY entries the whole map empties, so the 4097th new key leaves
  // one entry.
  if (map_.size() >= CAPACITY) map_.clear();
  const KeyView k = key(text, font, wrap);
  // The key owns a copy of the text, since the view may not outlive the call.
  map_.insert_or_assign(Key{std::string(k.text), k.size_bits, k.wrap_bits}, std::move(layout));
}

}  // namespace quernel::text
