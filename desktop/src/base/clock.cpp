/*
 * Reads the system time and turns times into text. Formatting splits a millisecond count into a
 * calendar day and the time within it, while business_date_of parses a timestamp, shifts it to the
 * business's offset and keeps only the day. The calendar arithmetic is done by std::chrono on UTC
 * values, so the machine's time zone has no effect.
 */
#include "base/clock.h"

#include <chrono>
#include <cstdio>
#include <regex>

namespace quorin {

Clock system_clock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

std::string format_utc_millis(int64_t epoch_millis) {
  using namespace std::chrono;
  sys_time<milliseconds> moment{milliseconds{epoch_millis}};
  // floor rounds towards the past, so the time of day stays non-negative before 1970 too: -1 gives
  // 1969-12-31T23:59:59.999Z.
  auto day = floor<days>(moment);
  year_month_day date{day};
  hh_mm_ss<milliseconds> time{moment - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()), int(time.subseconds().count()));
  return text;
}

std::optional<std::string> business_date_of(std::string_view timestamp) {
  // Asia/Colombo has kept UTC+05:30 since 2006, before any stored timestamp.
  constexpr int kBusinessOffsetMinutes = 5 * 60 + 30;
  // Groups 8 to 10 match only for a numeric offset; with "Z" they stay unmatched and the offset
  // remains 0.
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?(Z|([+-])(\d{2}):(\d{2})))");
  std::match_results<std::string_view::const_iterator> parts;
  if (!std::regex_match(timestamp.begin(), timestamp.end(), parts, form)) return std::nullopt;
  auto number = [&](int part) { return std::stoi(parts[part].str()); };
  using namespace std::chrono;
  const year_month_day date{year{number(1)}, month(unsigned(number(2))), day(unsigned(number(3)))};
  const int hour = number(4);
  const int minute = number(5);
  const int second = parts[6].matched ? number(6) : 0;
  // The pattern checks only digit counts, so ranges are checked here. Second 60 is a leap second;
  // seconds do not affect the resulting date.
  if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  int offset = 0;
  if (parts[8].matched) {
    if (number(9) > 23 || number(10) > 59) return std::nullopt;
    offset = (number(9) * 60 + number(10)) * (parts[8].str() == "-" ? -1 : 1);
  }
  // Subtracting the timestamp's offset gives UTC, and adding 330 minutes gives business time.
  // 2026-12-13T20:00Z becomes 01:30 on the 14th, and so does 2026-12-13T18:00-02:00.
  const sys_time<minutes> local = sys_days{date} + hours{hour} + minutes{minute - offset + kBusinessOffsetMinutes};
  const year_month_day business{floor<days>(local)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(business.year()), unsigned(business.month()),
                unsigned(business.day()));
  return text;
}

}  // namespace quorin
