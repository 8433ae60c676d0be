#include "editor/import/interpret.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/utf8.h"
#include "paint/unicode.h"
#include "trace/trace.h"

namespace quernel::editor::import {

namespace {

constexpr std::string_view TARGET = "quernel_editor::import";

// The part after the last ".", or the whole name.
std::string_view extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// The name as the events show it: verbatim, but a host may hand over bytes
// that are not UTF-8, and an event's text always is.
std::string shown_name(std::string_view name) {
  return paint::utf8_lossy(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
}

void report(const std::string& text) {
  trace::event(trace::Level::Error, TARGET, text, {{"message", text}});
}

std::optional<doc::Asset> within_limit(std::string_view name, doc::Asset asset) {
  if (asset.bytes.size() > doc::ASSET_SIZE_LIMIT) {
    report(fmt::format("{} is larger than {} bytes", shown_name(name), doc::ASSET_SIZE_LIMIT));
    return std::nullopt;
  }
  return asset;
}

}  // namespace

std::optional<doc::Asset> interpret(std::string_view name, std::vector<std::uint8_t> bytes) {
  const std::string_view ext = extension(name);
  if (paint::equals_ignoring_ascii_case(ext, "png")) {
    return within_limit(name, doc::Asset::png(doc::SharedBytes(std::move(bytes))));
  }
  if (paint::equals_ignoring_ascii_case(ext, "svg")) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (base::validate_utf8(text)) return std::nullopt;
    return within_limit(name, doc::Asset::svg(doc::SharedBytes(std::move(bytes))));
  }
  if (paint::equals_ignoring_ascii_case(ext, "kdl")) {
    report(fmt::format("{} is in the retired KDL document format, which this build no longer reads",
                       shown_name(name)));
  }
  return std::nullopt;
}

}  // namespace quernel::editor::import
