/*
 * Checks the form of random identifiers and the clock's conversions between timestamps and text.
 * Business dates are read in a day that runs five and a half hours ahead of UTC, and a stamp that
 * is not fully valid gives no date. Formatting goes the other way, from milliseconds since 1970 to
 * UTC text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <regex>

#include "base/clock.h"
#include "base/random.h"

namespace quorin {
namespace {

TEST(Random, UuidIsVersionFourInCanonicalForm) {
  // The third group must open with the version digit 4 and the fourth with the variant, one of 8,
  // 9, a or b.
  std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(std::regex_match(uuid_v4(), form));
}

TEST(Random, TokensAreSixtyFourHexDigitsAndDiffer) {
  std::string a = random_token_hex();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, random_token_hex());
}

TEST(Clock, BusinessDateOfATimestamp) {
  struct Case {
    const char* stamp;
    std::optional<std::string> date;
  };
  // 18:30Z plus 5:30 is midnight, so the date turns there and not a millisecond earlier. A stamp's
  // own offset is taken off first: 23:00-02:00 is 01:00Z on the 2nd. A missing time or offset, an
  // impossible day, hour 24 and a leading space are refused.
  for (const Case& c : std::vector<Case>{
           {"2026-03-01T18:29:59.999Z", "2026-03-01"},
           {"2026-03-01T18:30:00.000Z", "2026-03-02"},
           {"2026-03-01T20:00:00.000Z", "2026-03-02"},
           {"2026-12-31T19:00:00Z", "2027-01-01"},
           {"2024-02-28T20:00Z", "2024-02-29"},
           {"2026-03-12T10:00:00+00:00", "2026-03-12"},
           {"2026-03-01T20:00:00+05:30", "2026-03-01"},
           {"2026-03-01T23:00:00-02:00", "2026-03-02"},
           {"2026-03-01", std::nullopt},
           {"2026-03-01T10:00:00.000", std::nullopt},
           {"2026-02-30T10:00:00Z", std::nullopt},
           {"2026-03-01T24:00:00Z", std::nullopt},
           {"2026-03-01T10:00:00+24:00", std::nullopt},
           {" 2026-03-01T10:00:00Z", std::nullopt},
           {"", std::nullopt},
       }) {
    EXPECT_EQ(business_date_of(c.stamp), c.date) << c.stamp;
  }
}

TEST(Clock, FormatsUtcWithMilliseconds) {
  EXPECT_EQ(format_utc_millis(0), "1970-01-01T00:00:00.000Z");
  // The last three digits are the milliseconds; the rest is 11016 whole days, ending on the leap
  // day of 2000.
  EXPECT_EQ(format_utc_millis(951782400123), "2000-02-29T00:00:00.123Z");
  EXPECT_EQ(format_utc_millis(1797120000999), "2026-12-13T00:00:00.999Z");
}

}  // namespace
}  // namespace quorin
