/*
 * Maps one character to its upper case. It looks first in the sorted multi-character table, then
 * in the sorted runs, and otherwise returns the character unchanged. capitalized applies this to a
 * text's first decoded character.
 */
#include "editor/edit/upper_case.h"

#include <algorithm>

#include "editor/edit/upper_case_table.h"
#include "base/utf8.h"

namespace quernel::editor::edit {

UpperCase upper_case(char32_t c) {
  const auto several = upper_several();
  const auto at = std::ranges::lower_bound(several, c, {}, &UpperSeveral::from);
  if (at != several.end() && at->from == c) {
    UpperCase out{at->to, 0};
    while (out.size < out.chars.size() && out.chars[out.size] != 0) ++out.size;
    return out;
  }
  const auto runs = upper_runs();
  // The last run that starts at or before c.
  const auto after = std::ranges::upper_bound(runs, c, {}, &UpperRun::first);
  if (after != runs.begin()) {
    const UpperRun& run = *(after - 1);
    // For example, a run with first 10, last 20 and stride 2 maps 14, since (14 - 10) % 2 is 0,
    // but does not map 15.
    if (c <= run.last && (c - run.first) % run.stride == 0)
      return UpperCase{{static_cast<char32_t>(static_cast<std::int64_t>(c) + run.delta)}, 1};
  }
  return UpperCase{{c}, 1};
}

std::string capitalized(std::string_view text) {
  if (text.empty() || base::utf8_sequence(text, 0) <= 0) return std::string(text);
  const base::Decoded first = base::decode_utf8(text, 0);
  const UpperCase upper = upper_case(first.ch);
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < upper.size; ++i) base::append_utf8(out, upper.chars[i]);
  out.append(text.substr(first.length));
  return out;
}

}  // namespace quernel::editor::edit
