/*
 * Checks how a workspace's backups are listed, read back and restored, calling the backup
 * functions directly on folder_ with the fixture's clock. A copy that a run saves is listed by
 * backup_status, read by backups_copy and handed as a body to restore_backup, which sets aside the
 * state it replaces before it writes the new one. Many tests walk a table of cases in which one
 * change to a sound copy decides the expected answer. The two threaded tests open a second
 * database on the same folder and commit while a restore runs, so the order of their signals
 * matters.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <set>
#include <thread>

#include "backup_fixture.h"
#include "backups/backup_file.h"
#include "backups/backup_folder.h"
#include "backups/backup_policy.h"
#include "backups/backup_routes.h"
#include "backups/backup_run.h"
#include "backups/backup_status.h"
#include "backups/copy_envelope.h"
#include "backups/kept_state_files.h"
#include "backups/private_files.h"
#include "db/database.h"
#include "db/store.h"
#include "db/workspace_state.h"

namespace quorin::testing {
namespace {

using BackupStatusTest = BackupTest;
using RestoreTest = StoredBusinessTest;

// The schema number and a business name are enough here for a state that can be saved and listed;
// the listing takes businessName from settings.name.
const Json kState = {{"schema", 1}, {"settings", {{"name", "Cool Air"}}}};

// The whole answer is compared, so a member added to the status, or a changed default, fails here.
// Times that do not exist yet are null, while the texts without a value are empty.
TEST_F(BackupStatusTest, WithoutPolicyOrCopiesTheStatusShowsTheDefaults) {
  auto status = backup_status(folder_, kBusinessId);
  ASSERT_TRUE(status.ok()) << status.error();
  std::string default_folder = (folder_ / "backups" / kBusinessId).string();
  EXPECT_EQ(*status, (Json{{"copies", Json::array()},
                           {"customFolder", ""},
                           {"defaultFolder", default_folder},
                           {"enabled", true},
                           {"folder", default_folder},
                           {"frequencyHours", 24},
                           {"keep", 30},
                           {"keptStateFiles", Json::array()},
                           {"lastAttemptAt", nullptr},
                           {"lastError", ""},
                           {"lastSavedAt", nullptr},
                           {"nextCheck", nullptr}}));
  // Asking for the status only reads: the defaults it answers are not written out as a policy.
  EXPECT_FALSE(std::filesystem::exists(policy_file()));
}

// The run saves at 08:05:09.120 on 1 March, and the default 24 hours put the next check at the
// same time on 2 March. The saved time is written with Z and the computed one with +00:00, so the
// two texts cannot be compared as strings.
TEST_F(BackupStatusTest, NextCheckIsTheLastSavePlusTheFrequencyWhileEnabled) {
  auto report = backups_run(folder_, kBusinessId, write_json(kState), clock());
  ASSERT_TRUE(report.ok()) << report.error();
  EXPECT_EQ((*report)["nextCheck"], "2026-03-02T08:05:09.120+00:00");
  EXPECT_EQ((*report)["lastSavedAt"], "2026-03-01T08:05:09.120Z");
  ASSERT_EQ((*report)["copies"].size(), 1u);
  EXPECT_EQ((*report)["copies"][0]["name"], (*report)["savedCopy"]);
  EXPECT_EQ((*report)["copies"][0]["businessName"], "Cool Air");

  struct Case {
    Json policy;
    Json next_check;
  };
  // A time is answered only when backups are enabled, the last save parses and the sum fits. The
  // third case keeps the offset it was given: 13:35:09+05:30 plus 6 hours is 19:35:09+05:30, not a
  // UTC time. INT64_MAX hours would overflow, and the answer is null rather than a wrapped date.
  const Case cases[] = {
      {{{"enabled", false}, {"lastSavedAt", "2026-03-01T08:05:09.120Z"}}, nullptr},
      {{{"lastSavedAt", "yesterday"}}, nullptr},
      {{{"frequencyHours", 6}, {"lastSavedAt", "2026-03-01T13:35:09+05:30"}}, "2026-03-01T19:35:09+05:30"},
      {{{"frequencyHours", INT64_MAX}, {"lastSavedAt", "2026-03-01T08:05:09Z"}}, nullptr},
  };
  for (const Case& c : cases) {
    write_policy(c.policy);
    EXPECT_EQ((*backup_status(folder_, kBusinessId))["nextCheck"], c.next_check) << c.policy.dump();
  }
}

TEST_F(BackupStatusTest, ADamagedPolicyIsReportedByTheStatus) {
  // The file is valid JSON, but 5.0 is a fractional number where keep is a whole one. The status
  // passes the error on instead of falling back to the defaults.
  write_file(policy_file(), R"({"keep":5.0})");
  auto status = backup_status(folder_, kBusinessId);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("struct BackupPolicy"), std::string::npos);
}

TEST_F(BackupStatusTest, PreferencesAnswerTheNewStatus) {
  // These values sit at an edge: 100 is the largest keep allowed, and 168 hours is seven days. The
  // answer is the status after the change, so the caller needs no second request.
  auto status = backups_preferences(folder_, kBusinessId, Json{{"enabled", false}, {"frequencyHours", 168}, {"keep", 100}});
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ((*status)["enabled"], false);
  EXPECT_EQ((*status)["keep"], 100);
  // An empty body is refused; it does not mean that the present settings stay.
  EXPECT_EQ(backups_preferences(folder_, kBusinessId, Json::object()).error(),
            "Choose A Backup Frequency And Keep Between 1 And 100 Copies.");
}

TEST_F(BackupStatusTest, ASavedCopyIsReadBackOnlyWhenItIsThisBusinesssOwn) {
  auto name = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(name.ok());
  auto copy = backups_copy(folder_, kBusinessId, *name);
  ASSERT_TRUE(copy.ok()) << copy.error();
  EXPECT_EQ((*copy)["reason"], "manual");
  EXPECT_EQ((*copy)["state"], kState);

  std::string stem = std::string("quorin-") + kBusinessId + "-";
  // Writes a changed copy straight into the folder the listing reads, past the checks of a normal
  // run. The content is taken by value, so the sound copy stays unchanged for the next variant.
  auto copy_with = [&](const std::string& file, Json content) {
    write_file(default_folder() / file, write_json(content));
  };
  Json version_two = *copy;
  version_two["version"] = 2;
  copy_with(stem + "v2.json", version_two);
  // As a number 1.0 equals 1, so a comparison by value would let this through; the reader also has
  // to look at the kind of number.
  Json version_float = *copy;
  version_float["version"] = 1.0;
  copy_with(stem + "v1f.json", version_float);
  Json other = *copy;
  other["sourceBusiness"] = kOtherBusinessId;
  copy_with(stem + "other.json", other);
  write_file(default_folder() / (stem + "text.json"), "not json");
  Json latin1 = *copy;
  // The marker is swapped after serializing, so the serializer never meets the bad byte. Both
  // texts are seven bytes long. 0xE9 opens a three-byte UTF-8 character, but a closing quote
  // follows it, which makes the text invalid.
  latin1["reason"] = "manual-";
  std::string latin1_text = write_json(latin1);
  latin1_text.replace(latin1_text.find("manual-"), 7, "manual\xe9");
  write_file(default_folder() / (stem + "latin1.json"), latin1_text);
  // A directory can be opened for reading but not read, so this name gets past the lookup and
  // fails with the system's own error.
  std::filesystem::create_directories(default_folder() / (stem + "dir.json"));
  // The link points at a sound copy in the same folder, so its refusal comes from being a link and
  // not from what it leads to.
  std::filesystem::create_symlink(default_folder() / *name, default_folder() / (stem + "link.json"));
  write_file(folder_ / (stem + "outside.json"), write_json(*copy));

  struct Case {
    std::optional<std::string> name;
    std::string message;
  };
  // The message tells how far a request got. A name that is absent, holds a separator or belongs
  // to another business is turned away as a choice; a well-formed name with no regular copy behind
  // it is not found; a file that was read but does not hold this business's copy is invalid. Only
  // a failure to read names the path.
  const Case cases[] = {
      {std::nullopt, "Choose A Saved Backup From This Workspace."},
      {"", "Choose A Saved Backup From This Workspace."},
      {stem + "a/b.json", "Choose A Saved Backup From This Workspace."},
      {stem + "a\\b.json", "Choose A Saved Backup From This Workspace."},
      {stem + "../outside.json", "Choose A Saved Backup From This Workspace."},
      {std::string("quorin-") + kOtherBusinessId + "-x.json", "Choose A Saved Backup From This Workspace."},
      {stem + "missing.json", "Saved Backup Not Found."},
      {stem + "link.json", "Saved Backup Not Found."},
      {stem + "v2.json", "Invalid Saved Backup."},
      {stem + "v1f.json", "Invalid Saved Backup."},
      {stem + "other.json", "Invalid Saved Backup."},
      {stem + "text.json", "Invalid Saved Backup."},
      {stem + "latin1.json", "Invalid Saved Backup."},
      {stem + "dir.json", "Unable to read " + (default_folder() / (stem + "dir.json")).string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    auto answer = backups_copy(folder_, kBusinessId, c.name);
    ASSERT_FALSE(answer.ok()) << c.name.value_or("(none)");
    EXPECT_EQ(answer.error(), c.message) << c.name.value_or("(none)");
  }
  // The listing shows the copies of version 2 and 1.0, as it looks at no
  // version; only reading them refuses them. The one whose text holds a byte
  // that is not UTF-8 is not listed.
  EXPECT_EQ((*backup_status(folder_, kBusinessId))["copies"].size(), 3u);
  // The business id is judged first: the name given here belongs to a sound copy, yet the answer
  // is about the workspace.
  EXPECT_EQ(read_saved_backup(folder_, "bad", *name).error(), "Invalid Backup Workspace.");
}

// A copy's text is read the same way by the listing and by reading it back:
// what one refuses, the other refuses, whether the fault lies in the
// structure, inside a text or in a number's range.
TEST_F(BackupStatusTest, TheListingShowsExactlyTheCopiesThatCanBeReadBack) {
  // The text is put together by hand because many cases hold bytes or numbers that a serializer
  // would refuse or rewrite. It stops right where the value of notes begins, and copy_holding adds
  // that value and closes the copy.
  const std::string envelope = std::string(R"({"exportedAt":"2026-03-01T08:05:09.120Z","format":"quorin-kvt",)") +
                               R"("managedBy":"quorin-kvt","reason":"manual","sourceBusiness":")" + kBusinessId +
                               R"(","state":{"notes":)";
  auto copy_holding = [&](const std::string& notes) {
    return envelope + notes + R"(,"settings":{"name":"Cool Air"}},"version":1})";
  };
  const std::string sound = copy_holding(R"("fine")");
  // This whole number lies halfway between the largest double and 2 to the power 1024. Rounding to
  // even sends the tie upwards, to infinity, so the reader has to refuse it.
  const std::string infinite = "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649"
                               "017977587207096330286416692887910946555547851940402630657488671505820681908902000708"
                               "383676273854845817711531764475730270069855571366959622842914819860834936475292719074"
                               "168444365510704342711559699508093042880177904174497792";
  std::string below_infinite = infinite;
  // Changing the last digit from 2 to 1 puts the number just under the halfway point, where it
  // rounds down to the largest double and stays readable.
  below_infinite.back() = '1';
  struct Case {
    const char* name;
    std::string text;
    bool readable;
  };
  // Texts with a zero byte give their length, as a plain literal would end at that byte. The value
  // of notes already lies inside two objects, the copy and its state, so kMaxJsonDepth - 2 arrays
  // reach the limit exactly and one more passes it. Numbers are judged by their value: 0.00001e312
  // is 1e307 and fits, zero stays zero under a huge exponent, and 1e-400 may shrink to nothing,
  // while 1e400 is refused.
  const Case cases[] = {
      {"a sound copy", sound, true},
      {"every kind of escape", copy_holding(R"("\"\\\/\b\f\n\r\t\u00e9\uD83D\ude00\u0000")"), true},
      {"UTF-8 of two, three and four bytes", copy_holding("\"\xc3\xa9 \xe0\xb6\xbd \xf0\x9f\x98\x80\""), true},
      {"a byte that is not UTF-8", copy_holding("\"Cool \xff Air\""), false},
      {"an overlong form", copy_holding("\"\xc0\xaf\""), false},
      {"a surrogate written as UTF-8", copy_holding("\"\xed\xa0\x80\""), false},
      {"a character cut short", copy_holding("\"\xe0\xb6\""), false},
      {"a raw control character", copy_holding("\"a\x01z\""), false},
      {"a raw tab", copy_holding("\"a\tz\""), false},
      {"a zero byte in a text", copy_holding(std::string("\"a\0z\"", 5)), false},
      {"an unknown escape", copy_holding(R"("\q")"), false},
      {"an escape of three digits", copy_holding(R"("\u00e")"), false},
      {"a lone high surrogate", copy_holding(R"("\ud800")"), false},
      {"a high surrogate before a letter", copy_holding(R"("\ud800\u0041")"), false},
      {"a lone low surrogate", copy_holding(R"("\udc00")"), false},
      {"a number past the largest double", copy_holding("1e400"), false},
      {"a negative number past it", copy_holding("-1e400"), false},
      {"the least number that rounds to infinity", copy_holding(infinite), false},
      {"the same with a fraction", copy_holding("1.79769313486231580793728971405303415079934132710037826936174e308"),
       false},
      {"a number just below it", copy_holding(below_infinite), true},
      {"the largest double", copy_holding("1.7976931348623157e308"), true},
      {"a number too small for a double", copy_holding("1e-400"), true},
      {"an integer past 64 bits", copy_holding("-18446744073709551617"), true},
      {"zero with a huge exponent", copy_holding("0.000e999999999999999999"), true},
      {"a small fraction raised to a large number", copy_holding("0.00001e312"), true},
      {"a byte-order mark before the copy", "\xef\xbb\xbf" + sound, true},
      {"a broken byte-order mark", "\xef\xbb" + sound, false},
      {"whitespace around the copy", " \n" + sound + "\r\n\t ", true},
      {"a zero byte after the copy", sound + std::string("\0 anything", 10), true},
      {"a byte that is not UTF-8 after that zero byte", sound + std::string("\0\xff", 2), false},
      {"more after the copy", sound + " {}", false},
      {"nested to the limit", copy_holding(std::string(kMaxJsonDepth - 2, '[') + std::string(kMaxJsonDepth - 2, ']')),
       true},
      {"nested past the limit",
       copy_holding(std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']')), false},
  };
  // The index in the name ties a file to its case. The prefix with the business id is needed too,
  // since a name without it would not count as a copy of this business.
  auto name_of = [](size_t index) { return std::string("quorin-") + kBusinessId + "-" + std::to_string(index) + ".json"; };
  for (size_t i = 0; i < std::size(cases); ++i) write_file(default_folder() / name_of(i), cases[i].text);
  std::set<std::string> listed;
  for (const BackupCopy& copy : list_saved_backups(folder_, kBusinessId, "")) listed.insert(copy.name);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto read = read_saved_backup(folder_, kBusinessId, name_of(i));
    EXPECT_EQ(read.ok(), c.readable) << c.name << ": " << (read.ok() ? "read" : read.error());
    EXPECT_EQ(listed.count(name_of(i)) == 1, c.readable) << c.name;
    // Tiny pieces cut characters, escapes, surrogate pairs and the byte-order mark at their inner
    // boundaries, so the reader must carry its state from one piece to the next. The answer may
    // not depend on where the cuts fall.
    for (size_t piece : {1, 2, 3, 1 << 20}) {
      EXPECT_EQ(read_copy_envelope(c.text, piece).has_value(), c.readable) << c.name << " in pieces of " << piece;
    }
  }
}

TEST_F(RestoreTest, ADownloadRestoresByteForByte) {
  auto download = backup_download(kBusinessId, stored_state(), clock());
  ASSERT_TRUE(download.ok()) << download.error();
  // A download writes its time with +00:00, unlike a saved copy, and carries no reason, which
  // saved copies do.
  EXPECT_EQ((*download)["exportedAt"], "2026-03-01T08:05:09.120+00:00");
  EXPECT_FALSE(download->contains("reason"));
  EXPECT_TRUE(copy_names().empty()) << "a download writes nothing";

  // The stored state is changed first; otherwise the comparison with stored_ would hold even if
  // the restore did nothing.
  ASSERT_TRUE(save_workspace_state(*db_, kBusinessId, R"({"schema":1,"settings":{"name":"Changed"}})").ok());
  auto restored = restore_backup(*db_, folder_, kBusinessId, *download, clock());
  ASSERT_TRUE(restored.ok()) << restored.error();
  EXPECT_EQ(stored_state(), stored_);

  // The one file is the safety copy. It holds the state that was about to be replaced, not the
  // body that was restored.
  ASSERT_EQ(copy_names().size(), 1u);
  Json safety = Json::parse(read_file(default_folder() / copy_names()[0]));
  EXPECT_EQ(safety["reason"], "before-restore");
  EXPECT_EQ(safety["state"], Json::parse(R"({"schema":1,"settings":{"name":"Changed"}})"));
  // A safety copy counts as a save, so it also moves the time from which the next check is
  // reckoned.
  EXPECT_EQ(load_backup_policy(folder_, kBusinessId)->last_saved_at, "2026-03-01T08:05:09.120Z");
}

// Here the copy passes through the disk: it is saved by a run, found by the name the run reported,
// read back and restored. No step may reorder or reformat the state, as the stored text is
// compared byte for byte.
TEST_F(RestoreTest, ASavedCopyRestoresByteForByte) {
  auto report = backups_run(folder_, kBusinessId, stored_state(), clock());
  ASSERT_TRUE(report.ok());
  auto copy = backups_copy(folder_, kBusinessId, (*report)["savedCopy"].get<std::string>());
  ASSERT_TRUE(copy.ok());
  // The store takes this empty record although a restore would refuse it as a state. What is being
  // replaced need not be a valid workspace.
  ASSERT_TRUE(save_workspace_state(*db_, kBusinessId, "{}").ok());
  ASSERT_TRUE(restore_backup(*db_, folder_, kBusinessId, *copy, clock()).ok());
  EXPECT_EQ(stored_state(), stored_);
}

TEST_F(RestoreTest, ABodyThatIsNotABackupOfAWorkspaceChangesNothing) {
  Json good = *backup_download(kBusinessId, stored_state(), clock());
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    const char* message;
  };
  // The checks run from the outside in, and the message shows which one stopped the body: first
  // format and version, then the shape of the state, then the lists of records. In the last case
  // the 3 stands for the copy, its state and its settings, the records around extra, so the arrays
  // bring the total to one level past kMaxCopyDepth.
  const Case cases[] = {
      {"version 2", [](Json& b) { b["version"] = 2; }, "This is not a QUORIN KVT backup"},
      {"version as text", [](Json& b) { b["version"] = "1"; }, "This is not a QUORIN KVT backup"},
      {"version 1.0", [](Json& b) { b["version"] = 1.0; }, "This is not a QUORIN KVT backup"},
      {"no version", [](Json& b) { b.erase("version"); }, "This is not a QUORIN KVT backup"},
      {"format in capitals", [](Json& b) { b["format"] = "QUORIN-KVT"; }, "This is not a QUORIN KVT backup"},
      {"other format", [](Json& b) { b["format"] = "quorin-backup"; }, "This is not a QUORIN KVT backup"},
      {"not an object", [](Json& b) { b = Json::array(); }, "This is not a QUORIN KVT backup"},
      {"no state", [](Json& b) { b.erase("state"); }, "Invalid workspace state"},
      {"state a list", [](Json& b) { b["state"] = Json::array(); }, "Invalid workspace state"},
      {"state null", [](Json& b) { b["state"] = nullptr; }, "Invalid workspace state"},
      {"schema 2", [](Json& b) { b["state"]["schema"] = 2; }, "Invalid workspace state"},
      {"no settings", [](Json& b) { b["state"].erase("settings"); }, "Invalid workspace state"},
      {"business name a number", [](Json& b) { b["state"]["settings"]["name"] = 1; }, "Invalid workspace state"},
      {"roles a text", [](Json& b) { b["state"]["roles"] = "Owner"; }, "Invalid workspace state"},
      {"clients a number", [](Json& b) { b["state"]["clients"] = 5; }, "Invalid clients data"},
      {"a site that is not a record", [](Json& b) { b["state"]["sites"] = Json::array({"s1"}); },
       "Invalid sites data"},
      {"nested past the deepest state the store takes",
       [](Json& b) { b["state"]["settings"]["extra"] = nested_arrays(kMaxCopyDepth + 1 - 3); },
       "JSON nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    // Each case starts from the sound body again, so that faults do not add up and hide one
    // another.
    Json body = good;
    c.change(body);
    auto restored = restore_backup(*db_, folder_, kBusinessId, body, clock());
    ASSERT_FALSE(restored.ok()) << c.name;
    EXPECT_EQ(restored.error(), c.message) << c.name;
  }
  // Checked once after the loop, this covers the whole table. A body has to be judged before the
  // safety copy is made, or a refused request would leave a file behind.
  EXPECT_EQ(stored_state(), stored_);
  EXPECT_TRUE(copy_names().empty()) << "no safety copy for a refused body";
}

// Whether a copy can be restored is one answer: the listing offers a
// restore of exactly the copies that the restore then takes.
TEST_F(RestoreTest, TheListingOffersARestoreOfExactlyTheCopiesTheRestoreTakes) {
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    bool restorable;
  };
  // The schema may be written 1.0, though a copy whose version is written 1.0 is refused. Absent
  // and null differ as well: a state without clients is restorable, one with clients set to null
  // is not.
  const Case cases[] = {
      {"a sound copy", [](Json&) {}, true},
      {"schema written 1.0", [](Json& c) { c["state"]["schema"] = 1.0; }, true},
      {"an empty business name", [](Json& c) { c["state"]["settings"]["name"] = ""; }, true},
      {"version 2", [](Json& c) { c["version"] = 2; }, false},
      {"state null", [](Json& c) { c["state"] = nullptr; }, false},
      {"schema 2", [](Json& c) { c["state"]["schema"] = 2; }, false},
      {"schema null", [](Json& c) { c["state"]["schema"] = nullptr; }, false},
      {"settings null", [](Json& c) { c["state"]["settings"] = nullptr; }, false},
      {"business name a list", [](Json& c) { c["state"]["settings"]["name"] = Json::array({"Cool Air"}); }, false},
      // A list that is absent is taken as empty; one of another kind is refused.
      {"no clients", [](Json& c) { c["state"].erase("clients"); }, true},
      {"no roles", [](Json& c) { c["state"].erase("roles"); }, true},
      {"roles null", [](Json& c) { c["state"]["roles"] = nullptr; }, false},
      {"clients null", [](Json& c) { c["state"]["clients"] = nullptr; }, false},
      {"clients a record", [](Json& c) { c["state"]["clients"] = Json{{"id", "c1"}}; }, false},
      {"a client without an id", [](Json& c) { c["state"]["clients"][0].erase("id"); }, false},
      {"two clients of one id", [](Json& c) { c["state"]["clients"].push_back(c["state"]["clients"][0]); }, false},
      {"orders holding a list", [](Json& c) { c["state"]["orders"] = Json::array({Json::array()}); }, false},
      {"roles holding a number", [](Json& c) { c["state"]["roles"] = Json::array({"Owner", 2}); }, false},
      // As deep as the store takes a state, and one level deeper.
      {"a record nested 40 levels", [](Json& c) { c["state"]["clients"][0]["extra"] = nested_arrays(40); }, true},
      {"the deepest state the store takes",
       [](Json& c) { c["state"]["settings"]["extra"] = nested_arrays(kMaxCopyDepth - 3); }, true},
      {"one level deeper",
       [](Json& c) { c["state"]["settings"]["extra"] = nested_arrays(kMaxCopyDepth + 1 - 3); }, false},
  };
  // Several cases change clients[0], so stored_ must hold at least one client. The reason is added
  // by hand because the file is written directly instead of through a run.
  Json sound = make_backup_file(Json::parse(stored_), kBusinessId, "2026-03-01T08:05:09.120Z");
  sound["reason"] = "manual";
  for (size_t i = 0; i < std::size(cases); ++i) {
    Json copy = sound;
    cases[i].change(copy);
    write_file(default_folder() / (std::string("quorin-") + kBusinessId + "-case-" + std::to_string(i) + ".json"),
               write_json(copy));
  }
  // The list is taken before the first restore, since the restores that succeed write safety
  // copies into the same folder, and those belong to no case.
  const std::vector<BackupCopy> listed = list_saved_backups(folder_, kBusinessId, "");
  // Copies that cannot be restored must still be listed, only marked so. Without this check a
  // missing copy would silently skip its case in the loop below.
  ASSERT_EQ(listed.size(), std::size(cases));
  for (const BackupCopy& copy : listed) {
    // The listing has its own order, so the case is found from the name: for one ending in
    // -case-12.json the text after the last dash is 12.json, and stoul stops at the dot and gives
    // 12.
    const size_t index = std::stoul(copy.name.substr(copy.name.rfind('-') + 1));
    const Case& c = cases[index];
    EXPECT_EQ(copy.restorable, c.restorable) << c.name;
    Json body = sound;
    c.change(body);
    EXPECT_EQ(restore_backup(*db_, folder_, kBusinessId, body, clock()).ok(), c.restorable) << c.name;
  }
}

// Reading a saved copy by name insists on this business's own, but a body handed to the restore
// may come from another. Only the state is taken over, under the id the restore was called with.
TEST_F(RestoreTest, ABackupOfAnotherBusinessRestoresIntoThisOne) {
  Json body = *backup_download(kOtherBusinessId, R"({"schema":1,"settings":{"name":"Other"}})", clock());
  ASSERT_TRUE(restore_backup(*db_, folder_, kBusinessId, body, clock()).ok());
  EXPECT_EQ(stored_state(), R"({"schema":1,"settings":{"name":"Other"}})");
}

TEST_F(RestoreTest, AFailedSafetyCopyStopsTheRestore) {
  // A plain file stands where a folder is expected, so making the business's folder inside it
  // fails with "Not a directory". The policy accepts the path all the same; the fault only shows
  // when a copy is to be written.
  write_file(folder_ / "occupied", "");
  ASSERT_TRUE(update_backup_policy(folder_, kBusinessId,
                                   Json{{"enabled", true}, {"frequencyHours", 24}, {"keep", 5},
                                        {"folder", (folder_ / "occupied").string()}})
                  .ok());
  Json body = *backup_download(kBusinessId, R"({"schema":1,"settings":{"name":"Other"}})", clock());
  auto restored = restore_backup(*db_, folder_, kBusinessId, body, clock());
  ASSERT_FALSE(restored.ok());
  EXPECT_EQ(restored.error(),
            "Unable to use the folder " + (folder_ / "occupied" / kBusinessId).string() + ": Not a directory");
  // The safety copy comes before the replacement, so when it fails the store is left as it was.
  EXPECT_EQ(stored_state(), stored_);
}

// A stored state that cannot be read is backed up by no route, and a restore
// puts the copy in its place once its bytes are kept as they are, in a file
// that no listing takes for a copy, which no restore could take.
TEST_F(RestoreTest, AStoredStateThatIsNotJsonIsBackedUpByNoRouteAndARestoreReplacesIt) {
  // The body is made while a readable state is at hand, as the broken one cannot be exported.
  Json body = *backup_download(kBusinessId, stored_, clock());
  const std::string broken = "{\"settings\":";
  EXPECT_FALSE(backup_download(kBusinessId, broken, clock()).ok());
  EXPECT_FALSE(backups_run(folder_, kBusinessId, broken, clock()).ok());
  auto check = backups_check(folder_, kBusinessId, broken, clock());
  ASSERT_FALSE(check.ok());
  // The check passes on the parser's message with its position, so the fault in the stored text
  // can be found.
  EXPECT_NE(check.error().find("line 1"), std::string::npos) << check.error();
  ASSERT_TRUE(save_workspace_state(*db_, kBusinessId, broken).ok());
  auto restored = restore_backup(*db_, folder_, kBusinessId, body, clock());
  ASSERT_TRUE(restored.ok()) << restored.error();
  EXPECT_EQ(Json::parse(stored_state()), body["state"]);
  const std::vector<std::string> names = copy_names();
  ASSERT_EQ(names.size(), 1u) << "the kept bytes, and no copy";
  EXPECT_TRUE(names[0].ends_with(".unreadable")) << names[0];
  // The bytes are compared raw, because they cannot be parsed; a safety copy in the usual form
  // would need a state that can.
  EXPECT_EQ(*read_file_bytes(default_folder() / names[0]), broken);
  Result<Json> status = backup_status(folder_, kBusinessId);
  ASSERT_TRUE(status) << status.error();
  EXPECT_TRUE((*status)["copies"].empty());
  EXPECT_EQ((*status)["keptStateFiles"],
            Json::array({Json{{"folder", default_folder().string()},
                              {"keptAt", "2026-03-01T08:05:09.120Z"},
                              {"name", names[0]},
                              {"size", broken.size()}}}))
      << "the kept bytes are listed beside the copies";
}

// The status lists the kept bytes of replaced states in every folder a restore
// keeps them in, as the restore named them, and nothing else: newest first,
// each with the folder it lies in, the time in its name and its size.
TEST_F(BackupStatusTest, TheStatusListsTheKeptStatesOfEveryFolderARestoreKeepsThemIn) {
  const std::filesystem::path custom = folder_ / "custom";
  const std::filesystem::path custom_folder = custom / kBusinessId;
  write_policy(Json{{"folder", custom.string()}});
  // The times are spread over the folders: the newest goes to the custom folder, the middle one to
  // the data folder itself and the oldest to the default folder. The list therefore has to be
  // sorted by time across folders.
  const std::string hourly[] = {"2026-03-01T08:05:09.120Z", "2026-03-01T09:05:09.120Z", "2026-03-01T10:05:09.120Z"};
  const std::string in_custom = kept_state_name(kBusinessId, hourly[2]);
  const std::string in_default = kept_state_name(kBusinessId, hourly[0]);
  const std::string in_data = kept_state_name(kBusinessId, hourly[1]);
  write_file(custom_folder / in_custom, "{");
  write_file(default_folder() / in_default, "[1,");
  write_file(folder_ / in_data, "");
  // None of these is a state a restore kept for this business, in a folder it keeps them in.
  const std::string other_time = "2026-03-02T00:00:00.000Z";
  // In turn: another business's name, a folder the policy does not point to, a name without a
  // time, a leftover with .tmp behind the ending, a directory and a link. The link leads to a file
  // that is already listed, so following it would show the same bytes twice.
  write_file(default_folder() / kept_state_name(kOtherBusinessId, other_time), "{");
  write_file(folder_ / "old" / kBusinessId / kept_state_name(kBusinessId, other_time), "{");
  write_file(default_folder() / (std::string("quorin-") + kBusinessId + "-yesterday-0a1b2c3d.unreadable"), "{");
  write_file(default_folder() / (kept_state_name(kBusinessId, other_time) + ".tmp"), "{");
  std::filesystem::create_directories(custom_folder / kept_state_name(kBusinessId, other_time));
  std::filesystem::create_symlink(folder_ / in_data, default_folder() / kept_state_name(kBusinessId, other_time));
  ASSERT_TRUE(backups_run(folder_, kBusinessId, write_json(kState), clock()).ok());

  Result<Json> status = backup_status(folder_, kBusinessId);
  ASSERT_TRUE(status) << status.error();
  EXPECT_EQ((*status)["copies"].size(), 1u) << "a kept state is no copy";
  // The sizes are those of the texts written above: 1 for the single brace, 3 for the cut-off list
  // and 0 for the empty file, which is listed like the others.
  EXPECT_EQ((*status)["keptStateFiles"],
            Json::array({Json{{"folder", custom_folder.string()}, {"keptAt", hourly[2]}, {"name", in_custom}, {"size", 1}},
                         Json{{"folder", folder_.string()}, {"keptAt", hourly[1]}, {"name", in_data}, {"size", 0}},
                         Json{{"folder", default_folder().string()},
                              {"keptAt", hourly[0]},
                              {"name", in_default},
                              {"size", 3}}}));
}

TEST_F(RestoreTest, ACommitRacingARestoreIsInTheCopyOrRefusedAsStale) {
  // Another copy of the program on the same file commits as fast as it can.
  Result<std::shared_ptr<Database>> other = open_database(folder_, clock());
  ASSERT_TRUE(other) << other.error();
  std::atomic<bool> done = false;
  std::atomic<int> acknowledged_count = 0;
  std::atomic<int> restores_begun = 0;
  // Neither vector has a lock. The committer alone touches them while it runs, and the main thread
  // reads them only after the join.
  std::vector<std::string> acknowledged;
  std::vector<std::string> refusals;
  std::thread committer([&] {
    for (int i = 0; !done; ++i) {
      // A few commits ahead of the restores at most, so that every restore
      // meets commits rather than waiting behind a stream of them.
      const int begun = restores_begun;
      // With no restore begun the committer may land 3 commits, with one begun 6, and so on. At
      // the limit it sleeps until restores_begun differs from the value it loaded; if that changed
      // in between, the wait returns at once and no wake-up is lost.
      if (acknowledged_count >= 3 * (begun + 1)) {
        restores_begun.wait(begun);
        continue;
      }
      const std::string key = "mark" + std::to_string(i);
      // The view name is read anew on each pass and says which state the commit builds on. If a
      // restore replaces that state before the commit lands, the commit must be refused and not
      // applied to a state it never saw.
      const ViewName read = current_state_text(**other, kBusinessId)->name;
      Result<CommittedChanges> committed =
          commit_state_changes(**other, kBusinessId, read, *read_state_changes(Json{{"set", {{key, i}}}}));
      if (!committed) {
        // A refused key is not expected to survive. The next pass counts i on and so tries a new
        // key.
        refusals.push_back(committed.error());
        continue;
      }
      acknowledged.push_back(key);
      ++acknowledged_count;
      acknowledged_count.notify_all();
    }
  });
  for (int restore = 0; restore < 10; ++restore) {
    // Each restore lets the committer go on, and starts once a commit has
    // landed since the last one.
    const int before = acknowledged_count;
    // The count has to be loaded before this step. Were it loaded afterwards, the committer might
    // already have used up its new allowance, say from 3 to 6; the main thread would then wait for
    // a seventh commit while the committer waits for the next restore.
    ++restores_begun;
    restores_begun.notify_all();
    acknowledged_count.wait(before);
    now_ += 1000;
    // The restored state holds none of the marks, so a mark committed earlier can survive only in
    // the copy made before the restore.
    const Json restored_state = {{"restored", restore}, {"schema", 1}, {"settings", {{"name", "Cool Air"}}}};
    Json body = *backup_download(kBusinessId, write_json(restored_state), clock());
    auto restored = restore_backup(*db_, folder_, kBusinessId, body, clock());
    EXPECT_TRUE(restored) << restored.error();
  }
  // The flag is set before the last wake-up. In the other order the committer could wake, still
  // see it unset, use its allowance and go back to sleep, and the join would never return.
  done = true;
  ++restores_begun;
  restores_begun.notify_all();
  committer.join();

  std::set<std::string> kept;
  auto keep_keys = [&kept](const Json& state) {
    for (const auto& member : state.items()) kept.insert(member.key());
  };
  // The marks are gathered from the safety copies and the final state together. A commit that was
  // acknowledged but is in neither fell between the copy and the replacement.
  for (const std::string& name : copy_names()) {
    Json copy = Json::parse(read_file(default_folder() / name));
    ASSERT_EQ(copy["reason"], "before-restore");
    keep_keys(copy["state"]);
  }
  keep_keys(Json::parse(stored_state()));
  for (const std::string& key : acknowledged) EXPECT_TRUE(kept.contains(key)) << key << " was acknowledged and lost";
  // Being stale is the only ground on which a commit may be refused here; an error about a busy
  // database would fail the test.
  for (const std::string& refusal : refusals) {
    EXPECT_EQ(refusal, "The workspace changed while this action ran. Please try again.");
  }
}

TEST_F(RestoreTest, TheFirstRestoreReadsTheSavedCopiesOnlyOnceAnotherCopyCanSave) {
  // Copies of a large workspace saved by an earlier run of the program: this
  // process has read none of them.
  // About 2 MB each.
  Json clients = Json::array();
  for (int client = 0; client < 6'000; ++client) {
    clients.push_back({{"id", "client-" + std::to_string(client)}, {"notes", std::string(300, 'c')}});
  }
  const Json large = {{"clients", clients}, {"schema", 1}, {"settings", {{"name", "Cool Air"}}}};
  std::set<std::string> earlier;
  // The days run from 10 to 21, which makes twelve copies and needs no zero padding. Their names
  // are remembered so that the watcher can tell them from other files opened in the folder.
  for (int day = 10; day < 22; ++day) {
    const std::string time = "2026-02-" + std::to_string(day) + "T08:00:00.000Z";
    Json copy = make_backup_file(large, kBusinessId, time);
    copy["reason"] = "automatic";
    const std::string name = std::string("quorin-") + kBusinessId + "-2026-02-" + std::to_string(day) + "-0000000a.json";
    write_file(default_folder() / name, write_json(copy));
    earlier.insert(name);
  }
  write_policy(Json{{"keep", 3}});

  // Another copy of the program saves the moment the restore reads one of
  // them, and gives up at once if the store's write lock is still held.
  Result<std::shared_ptr<Database>> other = open_database(folder_, clock());
  ASSERT_TRUE(other) << other.error();
  // A timeout of 0 makes SQLite report a busy database at once instead of waiting, so a lock held
  // during the listing shows up as a failed commit and not as a delay.
  sqlite3_busy_timeout((*other)->connection, 0);
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch is set after the copies are written, so their own creation raises no event, and
  // before the restore starts, so its first read is not missed.
  ASSERT_GE(::inotify_add_watch(watch, default_folder().c_str(), IN_OPEN), 0);
  // The pipe ends the watcher when none of the copies is opened; without it the poll, which has no
  // timeout, would block the join for good.
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  // An empty value means that no earlier copy was opened, which the test tells apart from a commit
  // that was refused. It is read only after the join.
  std::optional<Result<CommittedChanges>> saved;
  std::thread watcher([&] {
    alignas(inotify_event) char events[4096];
    for (;;) {
      pollfd waiting[] = {{watch, POLLIN, 0}, {stop[0], POLLIN, 0}};
      if (::poll(waiting, 2, -1) < 0 || (waiting[1].revents & POLLIN) != 0) return;
      const ssize_t got = ::read(watch, events, sizeof events);
      // One read can return several events of different lengths, each a header followed by len
      // bytes of name. The position moves on before the filter below, so a skipped event cannot
      // hold up the loop, and a failed read returns -1 and skips it altogether.
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        // An event without a name concerns the folder itself, and other names may be files the
        // restore is writing. Only the opening of an earlier copy marks the moment to test.
        if (event->len == 0 || !earlier.contains(event->name)) continue;
        const ViewName read = current_state_text(**other, kBusinessId)->name;
        saved = commit_state_changes(**other, kBusinessId, read,
                                     *read_state_changes(Json{{"set", {{"savedWhileListed", true}}}}));
        return;
      }
    }
  });
  const Json restored_state = {{"restored", true}, {"schema", 1}, {"settings", {{"name", "Cool Air"}}}};
  Json body = *backup_download(kBusinessId, write_json(restored_state), clock());
  auto restored = restore_backup(*db_, folder_, kBusinessId, body, clock());
  // If the watcher has already finished, the byte simply stays in the pipe, whose reading end is
  // closed only after the join.
  ASSERT_EQ(::write(stop[1], "x", 1), 1);
  watcher.join();
  ::close(stop[0]);
  ::close(stop[1]);
  ::close(watch);

  ASSERT_TRUE(restored) << restored.error();
  ASSERT_TRUE(saved.has_value()) << "the restore read none of the copies";
  ASSERT_TRUE(*saved) << saved->error();
  const Json stored = Json::parse(stored_state());
  // Both marks must be in the stored state, which shows that the commit landed on top of the
  // restored one. Had it landed before the replacement, its mark would be gone from here.
  EXPECT_EQ(stored["restored"], true);
  EXPECT_EQ(stored["savedWhileListed"], true);
  // Twelve earlier copies and the safety copy are cut down to the 3 that the policy keeps.
  EXPECT_EQ(copy_names().size(), 3u) << "the restore pruned the folder to the copies kept";
}

// The first check finds no earlier save and makes a copy. The second runs before the next one is
// due and adds none, yet gives the same answer, so only the folder shows the difference.
TEST_F(RestoreTest, TheCheckAnswersOkWhetherOrNotACopyWasMade) {
  EXPECT_EQ(*backups_check(folder_, kBusinessId, stored_state(), clock()), (Json{{"ok", true}}));
  EXPECT_EQ(copy_names().size(), 1u);
  EXPECT_EQ(*backups_check(folder_, kBusinessId, stored_state(), clock()), (Json{{"ok", true}}));
  EXPECT_EQ(copy_names().size(), 1u);
}

}  // namespace
}  // namespace quorin::testing
