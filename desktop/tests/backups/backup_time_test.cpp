/*
 * Checks how backup timestamps are read from RFC 3339 text, shifted by whole hours and written
 * back. Parsing keeps the moment and the offset it was written in apart, so two texts with
 * different offsets can share one count of seconds and still print differently. The last test
 * covers the writers that start from epoch milliseconds instead.
 */
#include <gtest/gtest.h>

#include "backups/backup_time.h"
#include "base/clock.h"

namespace quorin {
namespace {

TEST(BackupTime, ParsesRfc3339AndWritesItBackInItsOffset) {
  struct Case {
    const char* text;
    const char* written;  // empty: does not parse
  };
  // The fraction comes back in none, three, six or nine digits, whichever first holds it: .5
  // becomes .500, and the tenth digit of .1203715001 is dropped.
  const Case cases[] = {
      {"2026-03-01T08:05:09.120Z", "2026-03-01T08:05:09.120+00:00"},
      {"2026-03-01T08:05:09Z", "2026-03-01T08:05:09+00:00"},
      {"2026-03-01t08:05:09.5z", "2026-03-01T08:05:09.500+00:00"},
      {"2026-03-01 08:05:09.120371500+05:30", "2026-03-01T08:05:09.120371500+05:30"},
      {"2026-03-01T08:05:09.120371+05:30", "2026-03-01T08:05:09.120371+05:30"},
      {"2026-03-01T08:05:09.1203715001-01:00", "2026-03-01T08:05:09.120371500-01:00"},
      {"2024-02-29T23:59:59.999Z", "2024-02-29T23:59:59.999+00:00"},
      {"yesterday", ""},
      {"2026-02-29T08:05:09Z", ""},
      {"2026-03-01T08:05:09", ""},
      {"2026-03-01T08:05:09.Z", ""},
      {"2026-03-01T24:00:00Z", ""},
      {"2026-03-01T08:05:09+0530", ""},
      {"2026-03-01T08:05:09Z ", ""},
  };
  for (const Case& c : cases) {
    auto time = parse_rfc3339(c.text);
    if (std::string(c.written).empty()) {
      EXPECT_FALSE(time) << c.text;
    } else {
      ASSERT_TRUE(time) << c.text;
      EXPECT_EQ(format_rfc3339_offset(*time), c.written) << c.text;
    }
  }
}

TEST(BackupTime, OffsetsNameTheSameMoment) {
  auto utc = parse_rfc3339("2026-03-01T08:05:09Z");
  auto colombo = parse_rfc3339("2026-03-01T13:35:09+05:30");
  ASSERT_TRUE(utc && colombo);
  // The count is in UTC: 13:35:09 less 5:30 is 08:05:09.
  EXPECT_EQ(utc->seconds, colombo->seconds);
  EXPECT_EQ(utc->seconds, 1'772'352'309);
}

TEST(BackupTime, AddsHoursAndRefusesWhatDoesNotFit) {
  auto saved = parse_rfc3339("2026-03-01T08:05:09.120Z");
  ASSERT_TRUE(saved);
  EXPECT_EQ(format_rfc3339_offset(*add_hours(*saved, 24)), "2026-03-02T08:05:09.120+00:00");
  EXPECT_EQ(format_rfc3339_offset(*add_hours(*saved, 168)), "2026-03-08T08:05:09.120+00:00");
  EXPECT_FALSE(add_hours(*saved, INT64_MAX / 1000));
  // The largest count of hours whose milliseconds fit in 64 bits. The sum is made, yet it lies
  // some 292 million years ahead, so writing it is what fails.
  auto far = add_hours(*saved, 2'562'047'788'015);
  ASSERT_TRUE(far);
  EXPECT_FALSE(format_rfc3339_offset(*far)) << "beyond year 9999";
}

TEST(BackupTime, WritesEpochMillisInBothForms) {
  EXPECT_EQ(format_utc_offset_millis(1'772'352'309'120), "2026-03-01T08:05:09.120+00:00");
  EXPECT_EQ(format_utc_offset_millis(1'772'352'309'000), "2026-03-01T08:05:09+00:00");
  EXPECT_EQ(format_utc_millis(1'772'352'309'000), "2026-03-01T08:05:09.000Z");
}

}  // namespace
}  // namespace quorin
