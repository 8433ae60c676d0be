#pragma once
// The sample document compiled into the procedures: a top block "demo"
// (three boundary ports in, two out) holding two half adders and an or
// block, wired inside it; one wire carries stored corners. The file is
// assets/demo.json.

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "doc/document.h"
#include "store/parse_failure.h"

namespace quernel::editor::procedures {

// The file's bytes (cmake/embed.cmake).
extern const std::span<const std::uint8_t> DEMO_JSON;

// The name the sample goes by, also in its parse failures.
inline constexpr std::string_view DEMO_NAME = "demo.json";

std::string_view demo_text();

// The sample read as a document file.
[[nodiscard]] std::expected<doc::Document, store::ParseFailure> demo_document();

}  // namespace quernel::editor::procedures
