/*
 * Hands out process-unique document stamps from one atomic counter, and formats revisions and
 * stamps for diagnostics.
 */
#include "doc/rev.h"

#include <atomic>

#include <fmt/format.h>

namespace quernel::doc {
namespace {

std::atomic<std::uint64_t> stamp_counter{0};

}  // namespace

// fetch_add returns the value before the increment, so the first stamp in a process is 0.
DocStamp DocStamp::next() { return DocStamp{stamp_counter.fetch_add(1, std::memory_order_relaxed)}; }

std::string debug_text(Rev rev) { return fmt::format("Rev({})", rev.value); }
std::string debug_text(DocStamp stamp) { return fmt::format("DocStamp({})", stamp.value); }

}  // namespace quernel::doc
