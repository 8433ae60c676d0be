// fuzz-seconds: 20
// Dropped files are untrusted, names and bytes alike: judging any of them
// must neither crash nor read out of bounds, an imported asset holds the
// bytes unchanged under a name that asks for its format, and at most one
// event reports, in UTF-8.
//
// Input: one byte n, then a name of n bytes (fewer when the input ends),
// then the file's bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "editor/import/interpret.h"
#include "base/utf8.h"
#include "paint/unicode.h"
#include "trace/recording_subscriber.h"
#include "trace/trace.h"

namespace {

// Whether the name ends in ".{ext}" or is "{ext}", in any ASCII case.
bool ends_with_lowered(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  const std::size_t at = name.size() - ext.size();
  return quernel::paint::equals_ignoring_ascii_case(name.substr(at), ext) && (at == 0 || name[at - 1] == '.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quernel;
  if (size == 0) return 0;
  const std::size_t name_size = std::min<std::size_t>(data[0], size - 1);
  const std::string_view name(reinterpret_cast<const char*>(data + 1), name_size);
  const std::span<const std::uint8_t> bytes(data + 1 + name_size, size - 1 - name_size);

  trace::RecordingSubscriber rec;
  std::optional<doc::Asset> asset;
  {
    trace::ScopedSubscriber on(rec);
    asset = editor::import::interpret(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }

  if (asset) {
    const std::span<const std::uint8_t> kept = asset->bytes.span();
    if (!std::equal(kept.begin(), kept.end(), bytes.begin(), bytes.end())) std::abort();
    const bool svg = asset->format == doc::AssetFormat::Svg;
    if (!ends_with_lowered(name, svg ? "svg" : "png")) std::abort();
    if (svg && base::validate_utf8(std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size()))) {
      std::abort();
    }
  }
  const auto events = rec.events();
  if (events.size() > 1 || (asset && !events.empty())) std::abort();
  for (const trace::Record& e : events) {
    if (e.level != trace::Level::Error || e.target != "quernel_editor::import") std::abort();
    if (base::validate_utf8(e.text)) std::abort();
  }
  return 0;
}
