#pragma once
// The one clock. Code that depends on the time takes a Clock so that tests can
// set it; the program passes system_clock().

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// Milliseconds since the Unix epoch.
using Clock = std::function<int64_t()>;

Clock system_clock();

// RFC 3339 in UTC with milliseconds and a "Z": 2026-12-13T08:30:00.000Z.
std::string format_utc_millis(int64_t epoch_millis);

// The business's calendar date (YYYY-MM-DD in Asia/Colombo, UTC+05:30) of an
// RFC 3339 timestamp: a date, "T", hours and minutes, optional seconds and
// fraction, then "Z" or an offset. None for any other text.
std::optional<std::string> business_date_of(std::string_view timestamp);

}  // namespace quorin
