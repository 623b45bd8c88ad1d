/*
 * Converts between RFC 3339 texts, epoch milliseconds and a time held as UTC seconds, nanoseconds
 * and an offset in minutes. Parsing subtracts the offset to reach UTC and formatting adds it back,
 * so a time can be shifted by hours in between and still print in its own offset. Text that does
 * not parse, overflow and unprintable years give an empty optional.
 */
#include "backups/backup_time.h"

#include <chrono>
#include <cstdio>

namespace quorin {
namespace {

constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kSecondsPerHour = 3'600;

// Leaves value untouched when the text is too short, and partly built when a non-digit stops it,
// so it counts only after true.
bool read_digits(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Rounds towards minus infinity, where plain division rounds towards zero: floor_div(-1, 1000) is
// -1, not 0.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::optional<Rfc3339Time> parse_rfc3339(std::string_view text) {
  int year, month, day, hour, minute, second;
  // The order guards the indexing: the length test precedes text[4], and 19 characters cover each
  // fixed position up to the seconds.
  if (!read_digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !read_digits(text, 5, 2, month) ||
      text[7] != '-' || !read_digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
      !read_digits(text, 11, 2, hour) || text[13] != ':' || !read_digits(text, 14, 2, minute) || text[16] != ':' ||
      !read_digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  using namespace std::chrono;
  year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                      std::chrono::day{static_cast<unsigned>(day)}};
  // A leap second (60) is read as the last second of its minute.
  if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  // Any fraction is kept, so 23:59:60.5 becomes 23:59:59.5.
  if (second == 60) second = 59;

  size_t at = 19;
  int64_t nanos = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (digits < 9) nanos = nanos * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) return std::nullopt;
    // Pads a short fraction to nanoseconds: ".5" reads 5, then eight zeros make 500,000,000.
    // Digits past the ninth were skipped, not rounded.
    for (size_t i = digits; i < 9; ++i) nanos *= 10;
  }
  int offset = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int offset_hours, offset_minutes;
    if (!read_digits(text, at + 1, 2, offset_hours) || at + 3 >= text.size() || text[at + 3] != ':' ||
        !read_digits(text, at + 4, 2, offset_minutes) || offset_hours > 23 || offset_minutes > 59) {
      return std::nullopt;
    }
    offset = (offset_hours * 60 + offset_minutes) * (text[at] == '-' ? -1 : 1);
    at += 6;
  } else {
    return std::nullopt;
  }
  // Trailing characters refuse the whole text.
  if (at != text.size()) return std::nullopt;

  int64_t days_since_epoch = sys_days{date}.time_since_epoch().count();
  Rfc3339Time time;
  // 01:30 at +02:00 has offset 120, so 7,200 seconds come off and the stored instant is 23:30 UTC
  // of the day before.
  time.seconds = days_since_epoch * kSecondsPerDay + hour * kSecondsPerHour + minute * 60 + second - offset * 60;
  time.nanos = static_cast<int32_t>(nanos);
  time.offset_minutes = offset;
  return time;
}

std::optional<std::string> format_rfc3339_offset(const Rfc3339Time& time) {
  using namespace std::chrono;
  // 0000-01-01T00:00:00 and 9999-12-31T23:59:59 as local seconds.
  constexpr int64_t kFirstSecond = -62'167'219'200;
  constexpr int64_t kLastSecond = 253'402'300'799;
  int64_t local = 0;
  if (__builtin_add_overflow(time.seconds, int64_t{time.offset_minutes} * 60, &local) || local < kFirstSecond ||
      local > kLastSecond) {
    return std::nullopt;
  }
  // Flooring keeps in_day between 0 and 86,399 before 1970 too: local -1 gives day -1 and second
  // 86,399, which is 1969-12-31T23:59:59.
  int64_t days_since_epoch = floor_div(local, kSecondsPerDay);
  int64_t in_day = local - days_since_epoch * kSecondsPerDay;
  year_month_day date{sys_days{days{days_since_epoch}}};
  int year = int(date.year());

  char text[64];
  int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", year, unsigned(date.month()),
                             unsigned(date.day()), int(in_day / kSecondsPerHour), int(in_day % kSecondsPerHour / 60),
                             int(in_day % 60));
  std::string result(text, static_cast<size_t>(length));
  if (time.nanos != 0) {
    // Picks the shortest of 3, 6 or 9 digits that loses nothing: 120,000,000 prints ".120" and
    // 1,500 prints ".000001500".
    int digits = time.nanos % 1'000'000 == 0 ? 3 : time.nanos % 1'000 == 0 ? 6 : 9;
    int value = digits == 3 ? time.nanos / 1'000'000 : digits == 6 ? time.nanos / 1'000 : time.nanos;
    std::snprintf(text, sizeof text, ".%0*d", digits, value);
    result += text;
  }
  int offset = time.offset_minutes;
  // The sign is printed apart from the hours, since -30 minutes has zero hours and would lose it;
  // it gives "-00:30".
  std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60);
  return result + text;
}

// The floored second keeps nanos non-negative: -1 ms becomes second -1 with 999,000,000
// nanoseconds.
Rfc3339Time time_from_epoch_millis(int64_t epoch_millis) {
  int64_t seconds = floor_div(epoch_millis, 1000);
  return Rfc3339Time{seconds, static_cast<int32_t>((epoch_millis - seconds * 1000) * 1'000'000), 0};
}

// Gives an empty text for an instant outside the years 0000 to 9999.
std::string format_utc_offset_millis(int64_t epoch_millis) {
  return format_rfc3339_offset(time_from_epoch_millis(epoch_millis)).value_or("");
}

std::optional<Rfc3339Time> add_hours(const Rfc3339Time& time, int64_t hours) {
  int64_t added = 0;
  Rfc3339Time result = time;
  if (__builtin_mul_overflow(hours, kSecondsPerHour, &added) ||
      __builtin_add_overflow(time.seconds, added, &result.seconds)) {
    return std::nullopt;
  }
  return result;
}

}  // namespace quorin
