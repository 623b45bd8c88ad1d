/*
 * Checks dates and times by their exact written form and then by their numbers. The stored_
 * readers return the text unchanged when it passes and empty text otherwise, so callers test for
 * emptiness.
 */
#include "pdf/stored_dates.h"

#include "base/clock.h"
#include "pdf/loose_json.h"

namespace quorin {
namespace {

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 1900 has 28 days in February, 2000 has 29.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Does no checking of its own; callers must first make sure that the range lies inside the text
// and holds digits.
int number_at(std::string_view text, size_t at, size_t length) {
  int value = 0;
  for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

bool is_calendar_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!is_digit(text[i])) return false;
  }
  int year = number_at(text, 0, 4), month = number_at(text, 5, 2), day = number_at(text, 8, 2);
  // The month is tested before days_in_month uses it as a table index.
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

bool is_clock_time(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return false;
  for (size_t i : {0, 1, 3, 4}) {
    if (!is_digit(text[i])) return false;
  }
  return number_at(text, 0, 2) < 24 && number_at(text, 3, 2) < 60;
}

std::string stored_date(const Json& record, std::string_view key) {
  std::string text = text_field(record, key);
  return is_calendar_date(text) ? text : std::string();
}

std::string stored_time(const Json& record, std::string_view key) {
  std::string text = text_field(record, key);
  return is_clock_time(text) ? text : std::string();
}

std::string printed_date(std::string_view stamp) {
  // A timestamp is tried first because its business date may differ from the day written in it.
  if (std::optional<std::string> date = business_date_of(stamp)) return *date;
  return is_calendar_date(stamp) ? std::string(stamp) : std::string();
}

}  // namespace quorin
