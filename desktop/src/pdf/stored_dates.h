#pragma once
// The one reading of the dates and times a document prints from the stored
// state, as the interface reads them: a value that is not a real calendar day
// or a time of the day reads as absent, and a document never prints it.

#include <string>
#include <string_view>

#include "base/json.h"

namespace quorin {

// Whether the text is YYYY-MM-DD naming a real day of the Gregorian calendar.
bool is_calendar_date(std::string_view text);

// Whether the text is HH:MM, a time of the day from 00:00 to 23:59.
bool is_clock_time(std::string_view text);

// The member's date when it is a text naming a calendar day, else "".
std::string stored_date(const Json& record, std::string_view key);

// The member's time when it is a text naming a time of the day, else "".
std::string stored_time(const Json& record, std::string_view key);

// The date a document prints for a stored timestamp: the business date it
// falls on; a date as older records keep it prints as it is; any other text
// prints no date, never a piece of it.
std::string printed_date(std::string_view stamp);

}  // namespace quorin
