/*
 * Checks the functions that shape a backup's content, on JSON in memory and without touching a
 * file. A state is stripped of its secret members, an envelope is put round a state, and a version
 * value is judged.
 */
#include <gtest/gtest.h>

#include "backups/backup_file.h"

namespace quorin {
namespace {

// Names are matched whole and without regard to case: PASSWORDSALT goes, employeePassword stays.
// The Kelvin sign U+212A folds to k, so that spelling of accessToken goes too. A sessions list
// goes from the settings but stays in an attendance record, where it holds clock times, and is
// still cleaned inside.
TEST(BackupFile, SecretMembersGoAtAnyDepthAndEverythingElseStays) {
  Json state = Json::parse(R"({
    "clients": [{"id": "c1", "password": "x", "contacts": [{"refreshToken": "r", "name": "Nimal"}]}],
    "employees": [{"id": "e1", "Password": "x", "passwordHash": "h", "PASSWORDSALT": "s", "employeePassword": "kept"}],
    "tokens": [{"accessToken": "a", "n": 1}, {"accessToken": "b", "n": 2}, 3, null, "text"],
    "settings": {"credentials": {"user": "u"}, "sessionToken": "t", "sessions": [1], "name": "Cool Air"},
    "accessTo\u212Aen": "kelvin sign",
    "attendance": [
      {"id": "a1", "sessions": [{"start": "2026-03-01T08:00:00.000Z", "end": null, "password": "p"}]},
      {"id": "a2"}
    ]
  })");
  Json expected = Json::parse(R"({
    "clients": [{"id": "c1", "contacts": [{"name": "Nimal"}]}],
    "employees": [{"id": "e1", "employeePassword": "kept"}],
    "tokens": [{"n": 1}, {"n": 2}, 3, null, "text"],
    "settings": {"name": "Cool Air"},
    "attendance": [
      {"id": "a1", "sessions": [{"start": "2026-03-01T08:00:00.000Z", "end": null}]},
      {"id": "a2"}
    ]
  })");
  EXPECT_EQ(sanitize_backup_state(state), expected);
}

TEST(BackupFile, ScalarsAndListsPassUnchanged) {
  for (Json value : {Json(nullptr), Json(5), Json("text"), Json::array({1, Json::object({{"k", "v"}})})}) {
    EXPECT_EQ(sanitize_backup_state(value), value);
  }
}

// The settings are given with phone first and written with name first, so sorting reaches into the
// state as well.
TEST(BackupFile, TheEnvelopeIsWrittenInKeyOrder) {
  Json file = make_backup_file(Json{{"settings", {{"phone", "+94"}, {"name", "Cool Air"}}}},
                               "3f2b8c1e-7d4a-4e9b-a1c6-5e8f0d2b7a94", "2026-03-01T08:05:09.120+00:00");
  EXPECT_EQ(write_json(file),
            R"({"exportedAt":"2026-03-01T08:05:09.120+00:00","format":"quorin-kvt","managedBy":"quorin-kvt",)"
            R"("sourceBusiness":"3f2b8c1e-7d4a-4e9b-a1c6-5e8f0d2b7a94","state":{"settings":{"name":"Cool Air",)"
            R"("phone":"+94"}},"version":1})");
}

// 18446744073709551617 is 2^64 + 1 and would become 1 if cut to 64 bits. 1.0 is refused because it
// is read as a floating-point number.
TEST(BackupFile, OnlyTheWholeNumberOneIsTheVersion) {
  EXPECT_TRUE(is_backup_version(Json::parse("1")));
  for (const char* text : {"1.0", "2", "-1", "\"1\"", "null", "18446744073709551617"}) {
    EXPECT_FALSE(is_backup_version(Json::parse(text))) << text;
  }
}

}  // namespace
}  // namespace quorin
