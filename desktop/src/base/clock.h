#pragma once
// The one clock. Code that depends on the time takes a Clock so that tests can
// set it; the program passes system_clock().

#include <cstdint>
#include <functional>
#include <string>

namespace quorin {

// Milliseconds since the Unix epoch.
using Clock = std::function<int64_t()>;

Clock system_clock();

// RFC 3339 in UTC with milliseconds and a "Z": 2026-12-13T08:30:00.000Z.
std::string format_utc_millis(int64_t epoch_millis);

}  // namespace quorin
