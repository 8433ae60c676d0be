/*
 * Wraps presentation's route-validity checks, which return `std::expected`, as
 * `::testing::AssertionResult`. `EXPECT_TRUE` then reports the check's own message on failure.
 */
#pragma once
// The wire-geometry checks of editor/presentation/route_validity.h as
// GoogleTest assertions, the failure carrying the check's message.

#include <expected>
#include <string_view>

#include <gtest/gtest.h>

#include "doc/document.h"
#include "editor/presentation/presentation.h"
#include "editor/presentation/route.h"
#include "editor/presentation/route_validity.h"

namespace quernel::editor::testing {

// A value means success; an error becomes a failure streaming `InvalidRoute::message`.
inline ::testing::AssertionResult as_assertion(const std::expected<void, presentation::InvalidRoute>& checked) {
  if (checked) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << checked.error().message;
}

// `name` is passed through unchanged to the presentation check of the same name.
inline ::testing::AssertionResult assert_route_valid(const presentation::RouteGeometry& g, std::string_view name) {
  return as_assertion(presentation::assert_route_valid(g, name));
}

// Checks every route of the presentation against the document in one call, failing with whatever
// message the check reports.
inline ::testing::AssertionResult assert_all_routes_valid(const doc::Document& document,
                                                          const presentation::Presentation& presentation) {
  return as_assertion(presentation::assert_all_routes_valid(document, presentation));
}

}  // namespace quernel::editor::testing
