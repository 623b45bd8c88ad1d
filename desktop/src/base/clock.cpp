#include "base/clock.h"

#include <chrono>
#include <cstdio>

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
  auto day = floor<days>(moment);
  year_month_day date{day};
  hh_mm_ss<milliseconds> time{moment - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()), int(time.subseconds().count()));
  return text;
}

}  // namespace quorin
