#pragma once
// RFC 3339 times of the backups: the policy's last save and attempt, a copy's
// export time, the download form of "backup" and the status's next check.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// One moment with the offset it was written in.
struct Rfc3339Time {
  int64_t seconds = 0;     // since the Unix epoch, UTC
  int32_t nanos = 0;       // 0 .. 999,999,999
  int32_t offset_minutes = 0;

  // Order of the moments; the offset does not count.
  bool before(const Rfc3339Time& other) const {
    return seconds < other.seconds || (seconds == other.seconds && nanos < other.nanos);
  }
};

// "YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM)"; "t", "z" and a space for
// the "T" are accepted as RFC 3339 allows. None for any other text or a date
// that does not exist.
std::optional<Rfc3339Time> parse_rfc3339(std::string_view text);

// The moment in its offset, with the offset written numerically (+00:00 for
// UTC) and as many fraction digits as the moment needs: none, 3, 6 or 9. None
// when the year falls outside 0000 .. 9999.
std::optional<std::string> format_rfc3339_offset(const Rfc3339Time& time);

// The UTC moment of epoch milliseconds in that form:
// 2026-03-01T08:05:09.120+00:00, or 2026-03-01T08:05:09+00:00.
std::string format_utc_offset_millis(int64_t epoch_millis);

// The moment plus the given hours; none when it does not fit.
std::optional<Rfc3339Time> add_hours(const Rfc3339Time& time, int64_t hours);

Rfc3339Time time_from_epoch_millis(int64_t epoch_millis);

}  // namespace quorin
