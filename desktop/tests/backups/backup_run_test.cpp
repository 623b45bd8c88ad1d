/*
 * Checks what a backup run leaves on disk and how saved copies are listed, counted and pruned. A
 * run wraps the state in an envelope, writes it as a private file in the folder of the business,
 * removes surplus copies and records its outcome in the policy file. The listing reads the files
 * back and marks those a restore would refuse, which pruning neither counts nor removes. Tests
 * move now_ between runs, since the times in the copies decide what is newest and what goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "backup_fixture.h"
#include "backups/backup_folder.h"
#include "backups/backup_policy.h"
#include "backups/automatic_backup.h"
#include "backups/backup_routes.h"
#include "backups/backup_run.h"
#include "backups/backup_status.h"
#include "backups/copy_envelope.h"

namespace quorin::testing {
namespace {

using BackupRunTest = BackupTest;

// A small state that a restore accepts: schema 1, a text as business name and a client with a text
// id. The damage cases further down break such rules one at a time.
const Json kState = {{"clients", Json::array({{{"id", "c1"}}})}, {"schema", 1}, {"settings", {{"name", "Cool Air"}}}};

// Builds a copy without a run, so that its time, business and name can be chosen. The time is Json
// because the listing is also tried with null and with a number. The state has no clients and
// still counts as restorable.
Json copy_envelope(const std::string& business, Json exported_at, const std::string& name = "Cool Air") {
  return Json{{"exportedAt", std::move(exported_at)},
              {"format", "quorin-kvt"},
              {"managedBy", "quorin-kvt"},
              {"reason", "manual"},
              {"sourceBusiness", business},
              {"state", {{"schema", 1}, {"settings", {{"name", name}}}}},
              {"version", 1}};
}

std::string copy_name(const std::string& middle) { return std::string("quorin-") + kBusinessId + "-" + middle + ".json"; }

TEST_F(BackupRunTest, ARunWritesANamedPrivateCopyAndRecordsItInThePolicy) {
  auto name = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(name.ok()) << name.error();
  // Colons and the dot of 08:05:09.120Z become hyphens in the name, while exportedAt keeps them.
  // The eight hexadecimal digits at the end are matched by pattern, as the test cannot know them.
  EXPECT_TRUE(std::regex_match(*name, std::regex(std::string("quorin-") + kBusinessId +
                                                 "-2026-03-01T08-05-09-120Z-[0-9a-f]{8}\\.json")))
      << *name;
  EXPECT_EQ(copy_names(), std::vector<std::string>{*name});
  EXPECT_EQ(read_file(default_folder() / *name),
            std::string(R"({"exportedAt":"2026-03-01T08:05:09.120Z","format":"quorin-kvt","managedBy":"quorin-kvt",)") +
                R"("reason":"manual","sourceBusiness":")" + kBusinessId +
                R"(","state":{"clients":[{"id":"c1"}],"schema":1,"settings":{"name":"Cool Air"}},"version":1})");
  // Both the shared parent and the folder of the business are closed to other users, not just the
  // file.
  EXPECT_EQ(mode_of(folder_ / "backups"), 0700u);
  EXPECT_EQ(mode_of(default_folder()), 0700u);
  EXPECT_EQ(mode_of(default_folder() / *name), 0600u);

  auto policy = load_backup_policy(folder_, kBusinessId);
  EXPECT_EQ(policy->last_saved_at, "2026-03-01T08:05:09.120Z");
  EXPECT_EQ(policy->last_attempt_at, "2026-03-01T08:05:09.120Z");
  EXPECT_EQ(policy->last_error, "");
}

TEST_F(BackupRunTest, ARunKeepsTheNewestCopiesUpToKeep) {
  write_policy(Json{{"keep", 3}});
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    // Runs at hours 0, 1 and 2 fill keep 3 without a removal. The fourth, at hour 3, makes four
    // copies, so the one from hour 0 goes.
    now_ = kRunMillis + i * kHourMillis;
    names.push_back(*run_backup(folder_, kBusinessId, kState, "manual", clock()));
  }
  EXPECT_EQ(copy_names().size(), 3u);
  now_ = kRunMillis + 3 * kHourMillis;
  auto newest = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(newest.ok());
  std::vector<std::string> expected = {names[1], names[2], *newest};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(copy_names(), expected);
}

// A damage done to a copy's text.
using Damage = std::function<void(std::string&)>;

// Turns a change to the parsed copy into a change to its text. The result is written back as valid
// JSON, so the copy fails by its content and not by its syntax.
Damage in_copy(std::function<void(Json&)> change) {
  return [change](std::string& text) {
    Json copy = Json::parse(text);
    change(copy);
    text = write_json(copy);
  };
}

std::vector<std::string> listed_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const BackupCopy& copy : list_saved_backups(folder, kBusinessId, "")) names.push_back(copy.name);
  return names;
}

// A copy that a restore refuses takes no place of keep from a sound copy, and
// it is never removed: one damaged inside a text is not even listed; one whose
// version or state a restore refuses is listed as one that cannot be restored.
// With keep copies of it newer than keep sound ones, a run keeps its own and
// the newest sound ones.
TEST_F(BackupRunTest, ACopyThatCannotBeRestoredTakesNoPlaceOfKeep) {
  struct Case {
    const char* name;
    Damage damage;
    bool listed;
  };
  // The first entry replaces the 1 in "c1" by the byte 0xff, so the file is no longer valid text
  // and drops out of the listing. In the last, the envelope, state and settings already make three
  // levels around extra, hence the 3 taken off: together with the arrays the copy ends one level
  // over kMaxCopyDepth.
  const Case cases[] = {
      {"a byte that is not UTF-8 inside a text", [](std::string& text) { text[text.find(R"("c1")") + 2] = '\xff'; },
       false},
      {"version 2", in_copy([](Json& copy) { copy["version"] = 2; }), true},
      {"version 1.0", in_copy([](Json& copy) { copy["version"] = 1.0; }), true},
      {"state null", in_copy([](Json& copy) { copy["state"] = nullptr; }), true},
      {"state a list", in_copy([](Json& copy) { copy["state"] = Json::array(); }), true},
      {"schema 2", in_copy([](Json& copy) { copy["state"]["schema"] = 2; }), true},
      {"schema a text", in_copy([](Json& copy) { copy["state"]["schema"] = "1"; }), true},
      {"no schema", in_copy([](Json& copy) { copy["state"].erase("schema"); }), true},
      {"settings a list", in_copy([](Json& copy) { copy["state"]["settings"] = Json::array(); }), true},
      {"business name a number", in_copy([](Json& copy) { copy["state"]["settings"]["name"] = 7; }), true},
      {"no business name", in_copy([](Json& copy) { copy["state"]["settings"].erase("name"); }), true},
      {"clients a number", in_copy([](Json& copy) { copy["state"]["clients"] = 5; }), true},
      {"a client without a text id", in_copy([](Json& copy) { copy["state"]["clients"][0]["id"] = 1; }), true},
      {"two clients of one id",
       in_copy([](Json& copy) { copy["state"]["clients"].push_back(copy["state"]["clients"][0]); }), true},
      {"roles holding a number", in_copy([](Json& copy) { copy["state"]["roles"] = Json::array({"Owner", 1}); }),
       true},
      {"nested one level past the deepest state the store takes",
       in_copy([](Json& copy) { copy["state"]["settings"]["extra"] = nested_arrays(kMaxCopyDepth + 1 - 3); }), true},
  };
  for (const Case& c : cases) {
    for (int keep = 1; keep <= 3; ++keep) {
      SCOPED_TRACE(std::string(c.name) + ", keep " + std::to_string(keep));
      std::filesystem::remove_all(default_folder());
      write_policy(Json{{"keep", keep}});
      auto run = [&] {
        now_ += kHourMillis;
        auto name = run_backup(folder_, kBusinessId, kState, "manual", clock());
        EXPECT_TRUE(name.ok()) << name.error();
        return name.ok() ? *name : std::string();
      };
      std::vector<std::string> sound, damaged;
      for (int i = 0; i < keep; ++i) sound.push_back(run());
      // A copy is damaged after its own run, so during that run it still counts as sound. With
      // keep 2 the first of these runs therefore removes the oldest sound copy. Once damaged, its
      // copy gives the place back, so the second run and the final one find room and remove
      // nothing.
      for (int i = 0; i < keep; ++i) {
        damaged.push_back(run());
        std::string text = read_file(default_folder() / damaged.back());
        c.damage(text);
        // The rename puts a new file in the copy's place. The damage of one byte keeps the size,
        // so an overwrite in place would be harder to tell from the old file.
        write_file(default_folder() / "damaged.tmp", text);
        std::filesystem::rename(default_folder() / "damaged.tmp", default_folder() / damaged.back());
      }
      const std::string newest = run();

      // With keep 2 this leaves the second sound copy, both damaged ones and the newest: four
      // files, of which two are sound.
      std::vector<std::string> on_disk(sound.begin() + 1, sound.end());
      on_disk.insert(on_disk.end(), damaged.begin(), damaged.end());
      on_disk.push_back(newest);
      std::sort(on_disk.begin(), on_disk.end());
      EXPECT_EQ(copy_names(), on_disk);

      // The listing runs from new to old. With keep 2 it is the newest, then the damaged ones from
      // later to earlier if they are listed, then the second sound copy; rend() - 1 leaves out the
      // first, which was removed.
      std::vector<std::string> expected = {newest};
      if (c.listed) expected.insert(expected.end(), damaged.rbegin(), damaged.rend());
      expected.insert(expected.end(), sound.rbegin(), sound.rend() - 1);
      const std::vector<BackupCopy> listed = list_saved_backups(folder_, kBusinessId, "");
      std::vector<std::string> names;
      for (const BackupCopy& copy : listed) {
        names.push_back(copy.name);
        const bool is_damaged = std::find(damaged.begin(), damaged.end(), copy.name) != damaged.end();
        EXPECT_EQ(copy.restorable, !is_damaged) << copy.name;
        EXPECT_EQ(backup_copy_json(copy)["restorable"], !is_damaged) << copy.name;
      }
      EXPECT_EQ(names, expected);
    }
  }
}

// A state nested to the reader's limit gives a copy one level deeper, which
// cannot be read back: the run refuses it, writes nothing, and the sound copy
// stays.
TEST_F(BackupRunTest, ACopyTheReaderCannotTakeBackIsNotWritten) {
  // With keep 1, a run that pruned before it had checked its own copy would remove the sound one.
  write_policy(Json{{"keep", 1}});
  auto sound = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(sound.ok());
  Json deep = Json::array();
  // Wraps an empty array until kMaxJsonDepth - 1 levels are reached. With the 512 of the message
  // that is 511 arrays; the state around them makes 512, which still reads, and the envelope makes
  // 513, which does not.
  for (int level = 2; level < kMaxJsonDepth; ++level) deep = Json::array({std::move(deep)});
  Json state = kState;
  state["deep"] = std::move(deep);
  now_ += kHourMillis;
  auto unreadable = run_backup(folder_, kBusinessId, state, "manual", clock());
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error(), unrestorable_backup_message("JSON nested deeper than 512 levels"));
  EXPECT_EQ(copy_names(), std::vector<std::string>{*sound});
  EXPECT_EQ(listed_names(folder_), std::vector<std::string>{*sound});
}

// After the clock was set back, the copies made while it ran ahead are dated
// in the future. A run keeps the copy it has just written, whichever road it
// takes, and a copy dated in the future never pushes a present one out.
TEST_F(BackupRunTest, CopiesDatedInTheFutureNeverPushTheNewCopyOrAPresentOneOut) {
  struct Road {
    const char* name;
    std::function<std::string()> run;
  };
  const Road roads[] = {
      {"back up now",
       [this] {
         auto report = backups_run(folder_, kBusinessId, write_json(kState), clock());
         EXPECT_TRUE(report.ok()) << report.error();
         if (!report) return std::string();
         const std::string name = (*report)["savedCopy"].get<std::string>();
         std::vector<std::string> reported;
         for (const Json& copy : (*report)["copies"]) reported.push_back(copy["name"].get<std::string>());
         EXPECT_NE(std::find(reported.begin(), reported.end(), name), reported.end()) << "the answer lists its copy";
         return name;
       }},
      {"the automatic run",
       [this] {
         // The automatic run answers just whether it ran, so its copy is found as the name that
         // was not in the folder before.
         const auto before = copy_names();
         EXPECT_TRUE(maybe_run_automatic_backup(
             folder_, kBusinessId, [] { return std::optional<Json>(kState); }, clock()));
         for (const std::string& name : copy_names()) {
           if (std::find(before.begin(), before.end(), name) == before.end()) return name;
         }
         return std::string();
       }},
  };
  constexpr int64_t kDayMillis = 24 * kHourMillis;
  for (const Road& road : roads) {
    for (bool with_present_copy : {false, true}) {
      SCOPED_TRACE(std::string(road.name) + (with_present_copy ? ", a present copy kept" : ""));
      std::filesystem::remove_all(default_folder());
      // The policy file holds the times of the last run besides keep. It goes together with the
      // copies, so the round before has no say in whether the automatic run is due.
      std::filesystem::remove(policy_file());
      write_policy(Json{{"keep", 2}});
      std::vector<std::string> ahead;
      for (int day : {30, 31}) {
        now_ = kRunMillis + day * kDayMillis;
        ahead.push_back(*run_backup(folder_, kBusinessId, kState, "automatic", clock()));
      }
      // The clock set back, a day before the run.
      std::vector<std::string> kept;
      if (with_present_copy) {
        now_ = kRunMillis - kDayMillis;
        kept.push_back(*run_backup(folder_, kBusinessId, kState, "automatic", clock()));
      }
      // The automatic run has to be due in both rounds: the last save is recorded either 31 days
      // ahead of this time or exactly 24 hours before it, which is the default frequency.
      now_ = kRunMillis;
      const std::string written = road.run();
      ASSERT_FALSE(written.empty());
      kept.push_back(written);
      // With keep 2 there is one place besides the new copy. A present copy takes it and both
      // future ones go; without one, the later of the future copies, from day 31, stays.
      if (!with_present_copy) kept.push_back(ahead.back());
      std::sort(kept.begin(), kept.end());
      EXPECT_EQ(copy_names(), kept);
      const std::vector<std::string> listed = listed_names(folder_);
      EXPECT_NE(std::find(listed.begin(), listed.end(), written), listed.end());
    }
  }
}

// A name that is not UTF-8 cannot be shown as it is, so a listed one could
// not be reached: such a copy is neither listed nor counted against keep.
TEST_F(BackupRunTest, ACopyWhoseNameIsNotUtf8IsNeitherListedNorCounted) {
  write_policy(Json{{"keep", 2}});
  auto sound = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(sound.ok());
  now_ += kHourMillis;
  auto renamed = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(renamed.ok());
  const std::string odd_name = copy_name("\xff\xfe");
  std::filesystem::rename(default_folder() / *renamed, default_folder() / odd_name);
  EXPECT_EQ(listed_names(folder_), std::vector<std::string>{*sound});

  now_ += kHourMillis;
  auto newest = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(newest.ok());
  // If the renamed copy counted, it would be the second newest of three, and keep 2 would remove
  // the oldest, which has to stay.
  EXPECT_EQ(listed_names(folder_), (std::vector<std::string>{*newest, *sound}));
  EXPECT_TRUE(std::filesystem::exists(default_folder() / odd_name));
}

TEST_F(BackupRunTest, KeepBelowOneStillKeepsTheNewCopy) {
  // A change would refuse 0, but a policy file that already holds it is still read. The run then
  // acts as with keep 1: the second copy replaces the first.
  write_policy(Json{{"keep", 0}});
  (void)run_backup(folder_, kBusinessId, kState, "manual", clock());
  now_ += 1000;
  auto newest = run_backup(folder_, kBusinessId, kState, "manual", clock());
  EXPECT_EQ(copy_names(), std::vector<std::string>{*newest});
}

TEST_F(BackupRunTest, TheListingOrdersNewestFirstAndLeavesOutWhatIsNotACopyOfTheBusiness) {
  // This copy and the next share a time, so the name has to decide: the greater one, with b, is
  // listed first.
  write_file(default_folder() / copy_name("b-aaaaaaaa"), write_json(copy_envelope(kBusinessId, "2026-03-01T08:00:00.000Z")));
  write_file(default_folder() / copy_name("a-bbbbbbbb"), write_json(copy_envelope(kBusinessId, "2026-03-01T08:00:00.000Z")));
  write_file(default_folder() / copy_name("c-cccccccc"), write_json(copy_envelope(kBusinessId, "2026-03-02T08:00:00.000Z", "Later")));
  write_file(default_folder() / copy_name("no-time"), write_json(copy_envelope(kBusinessId, nullptr)));
  Json numbered = copy_envelope(kBusinessId, 5);
  numbered["state"] = Json::array();
  write_file(default_folder() / copy_name("numbered"), write_json(numbered));
  Json version_two = copy_envelope(kBusinessId, "2026-01-01T00:00:00.000Z");
  version_two["version"] = 2;
  write_file(default_folder() / copy_name("version-two"), write_json(version_two));
  // Left out: another business, no managedBy, another format, not JSON, a
  // name of another business, a folder and a link with a copy's name.
  write_file(default_folder() / copy_name("other"), write_json(copy_envelope(kOtherBusinessId, "2027-01-01T00:00:00.000Z")));
  Json unmanaged = copy_envelope(kBusinessId, "2027-01-01T00:00:00.000Z");
  unmanaged.erase("managedBy");
  write_file(default_folder() / copy_name("unmanaged"), write_json(unmanaged));
  Json foreign = copy_envelope(kBusinessId, "2027-01-01T00:00:00.000Z");
  foreign["format"] = "quorin-backup";
  write_file(default_folder() / copy_name("foreign"), write_json(foreign));
  write_file(default_folder() / copy_name("broken"), "{\"exportedAt\":");
  // Here the contents fit the business and the name does not; in the copy named "other" it is the
  // other way round. Both have to match.
  write_file(default_folder() / (std::string("quorin-") + kOtherBusinessId + "-x.json"),
             write_json(copy_envelope(kBusinessId, "2027-01-01T00:00:00.000Z")));
  // A folder is no copy whatever its name, and a link is left out even though it points to a sound
  // copy, which would otherwise appear twice.
  std::filesystem::create_directories(default_folder() / copy_name("folder"));
  std::filesystem::create_symlink(default_folder() / copy_name("c-cccccccc"), default_folder() / copy_name("link"));

  std::vector<BackupCopy> copies = list_saved_backups(folder_, kBusinessId, "");
  std::vector<std::string> order;
  for (const BackupCopy& copy : copies) order.push_back(copy.name);
  EXPECT_EQ(order, (std::vector<std::string>{copy_name("c-cccccccc"), copy_name("b-aaaaaaaa"), copy_name("a-bbbbbbbb"),
                                             copy_name("version-two"), copy_name("numbered"), copy_name("no-time")}));
  ASSERT_EQ(copies.size(), 6u);
  EXPECT_EQ(copies[0].business_name, "Later");
  EXPECT_EQ(copies[0].size, std::filesystem::file_size(default_folder() / copy_name("c-cccccccc")));
  EXPECT_EQ(copies[4].created_at, Json(5));
  EXPECT_EQ(copies[4].business_name, "");
  EXPECT_EQ(copies[5].created_at, Json(nullptr));
  EXPECT_EQ(write_json(backup_copy_json(copies[0])),
            R"({"businessName":"Later","createdAt":"2026-03-02T08:00:00.000Z","name":")" + copy_name("c-cccccccc") +
                R"(","restorable":true,"size":)" + std::to_string(copies[0].size) + "}");

  // Pruning removes only listed copies that can be restored: the copy of
  // another version and the one whose state is a list, listed, stay too.
  write_policy(Json{{"keep", 1}});
  // Forty days after 1 March 2026 puts the new copy past the one of 2 March, so it is the newest
  // and takes the one place of keep. The four others that can be restored go, "no-time" among
  // them: a missing time does not make a copy unrestorable, so it gets no protection from pruning.
  now_ += 40 * 24 * kHourMillis;
  auto newest = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(newest.ok());
  for (const char* kept : {"other", "unmanaged", "foreign", "broken", "folder", "link", "version-two", "numbered"}) {
    // symlink_status looks at the link itself. Its target is pruned by this run, so a check that
    // follows the link would report it as gone.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(default_folder() / copy_name(kept)))) << kept;
  }
  EXPECT_FALSE(std::filesystem::exists(default_folder() / copy_name("c-cccccccc")));
  std::vector<std::string> left;
  for (const BackupCopy& copy : list_saved_backups(folder_, kBusinessId, "")) left.push_back(copy.name);
  EXPECT_EQ(left, (std::vector<std::string>{*newest, copy_name("version-two"), copy_name("numbered")}));
}

TEST_F(BackupRunTest, AMissingFolderListsNothing) {
  // A missing folder and a malformed id both give an empty list instead of a failure.
  EXPECT_TRUE(list_saved_backups(folder_, kBusinessId, "").empty());
  EXPECT_TRUE(list_saved_backups(folder_, "not-an-id", "").empty());
}

TEST_F(BackupRunTest, ACopyEditedInPlaceIsReadAgain) {
  std::filesystem::path path = default_folder() / copy_name("edited");
  write_file(path, write_json(copy_envelope(kBusinessId, "2026-03-01T08:00:00.000Z", "Before")));
  EXPECT_EQ(list_saved_backups(folder_, kBusinessId, "").at(0).business_name, "Before");
  // The name and exportedAt stay the same, so a listing that reused what it read the first time
  // would show the old business name. The third write gives the contents to another business, and
  // the copy has to drop out of the list.
  write_file(path, write_json(copy_envelope(kBusinessId, "2026-03-01T08:00:00.000Z", "After, a longer name")));
  EXPECT_EQ(list_saved_backups(folder_, kBusinessId, "").at(0).business_name, "After, a longer name");
  write_file(path, write_json(copy_envelope(kOtherBusinessId, "2026-03-01T08:00:00.000Z")));
  EXPECT_TRUE(list_saved_backups(folder_, kBusinessId, "").empty());
}

TEST(CopyEnvelope, TheScanAgreesWithTheDocumentReaderInPiecesOfAnySize) {
  // Places where a scan could differ from the document reader. A repeated key replaces the earlier
  // value whole, so after the second settings the name "first" is gone. A name inside a list or
  // under clients is not the business name, and a key spelled with an escape still counts as the
  // same key.
  const char* texts[] = {
      R"({"exportedAt":"t","format":"quorin-kvt","managedBy":"quorin-kvt","sourceBusiness":"b","state":{"settings":{"name":"N"}}})",
      R"({"exportedAt":{"at":[1,{"x":null}]},"state":{"settings":{"name":5}}})",
      R"({"state":{"settings":{"name":"first"},"settings":{"phone":"+94"}}})",
      R"({"state":{"settings":{"name":"first","name":"second"}},"format":1,"format":"last"})",
      R"({"state":{"list":[{"settings":{"name":"deep"}}],"clients":[{"name":"client"}]}})",
      R"({"state":[{"settings":{"name":"in a list"}}]})",
      R"({"exportedAt":[[],[[]],{}],"sourceBusiness":true,"managedBy":null})",
      R"( { "state" : { "settings" : { "name" : "Sp\"aced\\" } } , "format" : -1.5e+3 } )",
      R"({"st\u0061te":{"settings":{"n\u0061me":"Escaped \u00e9 \ud83d\ude00"}},"notes":"\\\" } ]"})",
      R"([1,2])",
      R"("text")",
  };
  for (const char* text : texts) {
    const CopyEnvelope whole = copy_envelope_of(Json::parse(text));
    // A piece of one byte cuts through escapes, surrogate pairs and numbers, while 1 << 20 is
    // 1,048,576 and takes these texts whole. The result must not depend on where the cuts fall.
    for (size_t piece : {1, 2, 3, 7, 1 << 20}) {
      auto scanned = read_copy_envelope(text, piece);
      ASSERT_TRUE(scanned) << text << " in pieces of " << piece;
      EXPECT_EQ(scanned->exported_at, whole.exported_at) << text;
      EXPECT_EQ(scanned->format, whole.format) << text;
      EXPECT_EQ(scanned->managed_by, whole.managed_by) << text;
      EXPECT_EQ(scanned->source_business, whole.source_business) << text;
      EXPECT_EQ(scanned->business_name, whole.business_name) << text;
    }
  }
  // Texts that are cut off or break the grammar. The last one ends inside the business name, and
  // in another a backslash escapes the closing quote, so that its string has no end. A scan has to
  // reach a proper end of the document before it may give an envelope, whatever it has collected
  // by then.
  const char* broken[] = {
      "{", "{} x", "", R"({"exportedAt":)", R"({"a" 1})", R"({"a":1,})", "[1 2]", R"({"a":tru})",
      R"({"a":01})", R"({"a":"\"})", R"({"a":-})", R"({"a":1.})", R"({"a":[}])", R"({"state":{"settings":{"name":"x)",
  };
  for (const char* text : broken) {
    for (size_t piece : {1, 3, 1 << 20}) EXPECT_FALSE(read_copy_envelope(text, piece)) << text;
  }
}

TEST_F(BackupRunTest, NamesAreCheckedWithoutRegardToAsciiCase) {
  std::string upper_id = "3F2B8C1E-7D4A-4E9B-A1C6-5E8F0D2B7A94";
  struct Case {
    std::string name;
    bool accepted;
  };
  // The part between the id and .json may be empty, but the hyphen before it is required. Two dots
  // or either kind of slash refuse the name, as they could lead to another folder. This check
  // takes .JSON, while the listing does not.
  const Case cases[] = {
      {copy_name("2026-03-01T08-05-09-120Z-9c41d07e"), true},
      {"QUORIN-" + upper_id + "-x.JSON", true},
      {std::string("quorin-") + kBusinessId + "-.json", true},
      {std::string("quorin-") + kBusinessId + ".json", false},
      {std::string("quorin-") + kBusinessId + "-x.json.tmp", false},
      {std::string("quorin-") + kBusinessId + "-..x.json", false},
      {std::string("quorin-") + kBusinessId + "-a/b.json", false},
      {std::string("quorin-") + kBusinessId + "-a\\b.json", false},
      {std::string("quorin-") + kOtherBusinessId + "-x.json", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_workspace_backup_name(kBusinessId, c.name), c.accepted) << c.name;
}

// Temporary files of runs cut off by a kill, in the copies' folder and in the
// data folder (the policy's), go with the next run once they have not been
// written for a while; one still being written and other files stay.
TEST_F(BackupRunTest, ARunRemovesTheTemporariesOfRunsThatEnded) {
  const auto ended = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  ASSERT_TRUE(run_backup(folder_, kBusinessId, kState, "manual", clock()).ok());
  // File times come from the system clock, so the test's clock is moved from its fixed time to the
  // real one. An age of two hours then comes out the same whichever clock is used.
  now_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
             .count();
  struct Case {
    std::filesystem::path path;
    bool old;
    bool removed;
  };
  const std::string copy_stem = std::string("quorin-") + kBusinessId + "-2026-03-01T08-05-09-120Z-0a0b0c0d";
  // A leftover needs eight hexadecimal digits between .json. and .tmp, so notahex0 fails although
  // it has eight characters. The third file has a fitting name but has just been written, so it
  // may belong to a run still at work.
  const Case cases[] = {
      {default_folder() / (copy_stem + ".json.1f2e3d4c.tmp"), true, true},
      {folder_ / (std::string("backup-policy-") + kBusinessId + ".json.89abcdef.tmp"), true, true},
      {default_folder() / (copy_stem + ".json.00112233.tmp"), false, false},
      {default_folder() / (copy_stem + ".json.notahex0.tmp"), true, false},
      {default_folder() / "notes.tmp", true, false},
      {folder_ / "quorin.sqlite.tmp", true, false},
  };
  for (const Case& c : cases) {
    write_file(c.path, "{}");
    if (c.old) std::filesystem::last_write_time(c.path, ended);
  }
  ASSERT_TRUE(run_backup(folder_, kBusinessId, kState, "manual", clock()).ok());
  for (const Case& c : cases) EXPECT_EQ(!std::filesystem::exists(c.path), c.removed) << c.path;
}

// A copy renamed by hand to a name its download would refuse is not listed:
// every copy listed can be downloaded, read back and restored.
TEST_F(BackupRunTest, OnlyCopiesWhoseNamesADownloadTakesAreListed) {
  auto name = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_TRUE(name.ok()) << name.error();
  const std::string stem = std::string("quorin-") + kBusinessId + "-by-hand";
  struct Case {
    std::string name;
    bool listed;
  };
  // The files share the contents of a sound copy, so the name alone decides. The last name comes
  // to 7 + 36 + 8 + 140 + 5 = 196 characters, the accepted first one to 56.
  const Case cases[] = {
      {stem + ".json", true},
      {stem + " (copy).json", false},
      {stem + ".JSON", false},
      {stem + "-\xc3\xa9t\xc3\xa9.json", false},
      {stem + std::string(140, 'x') + ".json", false},
  };
  for (const Case& c : cases) std::filesystem::copy_file(default_folder() / *name, default_folder() / c.name);
  auto status = backup_status(folder_, kBusinessId);
  ASSERT_TRUE(status.ok()) << status.error();
  std::set<std::string> listed;
  for (const Json& copy : (*status)["copies"]) listed.insert(copy["name"].get<std::string>());
  EXPECT_TRUE(listed.contains(*name));
  for (const Case& c : cases) EXPECT_EQ(listed.contains(c.name), c.listed) << c.name;
}

TEST_F(BackupRunTest, AFolderWhereThePolicyShouldBeIsNamedByEveryRoad) {
  const std::filesystem::path policy = folder_ / (std::string("backup-policy-") + kBusinessId + ".json");
  std::filesystem::create_directories(policy);
  // The path exists but cannot be read as a file. The three calls have to report that with the
  // path, and not take it for an absent policy and go on with the defaults.
  const std::string refusal = "Unable to read " + policy.string() + ": Is a directory";
  EXPECT_EQ(run_backup(folder_, kBusinessId, kState, "manual", clock()).error(), refusal);
  EXPECT_EQ(backup_status(folder_, kBusinessId).error(), refusal);
  EXPECT_EQ(update_backup_policy(folder_, kBusinessId, Json{{"enabled", true}, {"frequencyHours", 24}, {"keep", 5}})
                .error(),
            refusal);
}

TEST_F(BackupRunTest, AFolderThatCannotBeCreatedFailsTheRunAndIsRecorded) {
  write_file(folder_ / "occupied", "a file where the folder should go");
  BackupPolicy policy;
  // The parent of this folder is a regular file, so creating it fails even for a privileged user,
  // which a folder closed by its mode would not ensure.
  policy.folder = (folder_ / "occupied" / "backups").string();
  policy.last_saved_at = "2026-02-01T00:00:00.000Z";
  ASSERT_TRUE(save_backup_policy(folder_, kBusinessId, policy).ok());

  auto name = run_backup(folder_, kBusinessId, kState, "manual", clock());
  ASSERT_FALSE(name.ok());
  const std::string refusal = "Unable to use the folder " + policy.folder + "/" + kBusinessId + ": Not a directory";
  EXPECT_EQ(name.error(), refusal);
  // A failed run records the attempt and the error but leaves the last save at its old value,
  // since no new copy was written.
  auto recorded = load_backup_policy(folder_, kBusinessId);
  EXPECT_EQ(recorded->last_error, refusal);
  EXPECT_EQ(recorded->last_attempt_at, "2026-03-01T08:05:09.120Z");
  EXPECT_EQ(recorded->last_saved_at, "2026-02-01T00:00:00.000Z");
}

TEST_F(BackupRunTest, ACustomFolderGetsASubfolderPerBusiness) {
  std::filesystem::path custom = folder_ / "custom";
  // The run adds a subfolder named by the business id to the chosen folder, so businesses that
  // share one folder do not mix their copies. The listing is given the chosen folder without that
  // subfolder.
  Json body = {{"enabled", true}, {"frequencyHours", 24}, {"keep", 5}, {"folder", custom.string()}};
  ASSERT_TRUE(update_backup_policy(folder_, kBusinessId, body).ok());
  auto name = run_backup(folder_, kBusinessId, kState, "automatic", clock());
  ASSERT_TRUE(name.ok()) << name.error();
  EXPECT_TRUE(std::filesystem::exists(custom / kBusinessId / *name));
  EXPECT_EQ(list_saved_backups(folder_, kBusinessId, custom.string()).size(), 1u);
}

TEST_F(BackupRunTest, ADamagedPolicyStopsTheRunBeforeAnyWrite) {
  write_file(policy_file(), "{");
  auto name = run_backup(folder_, kBusinessId, kState, "manual", clock());
  // The policy gives the folder and keep, so a run that cannot read it stops first. The failure is
  // not recorded either: that would overwrite the file, which has to keep its bytes.
  EXPECT_FALSE(name.ok());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "backups"));
  EXPECT_EQ(read_file(policy_file()), "{");
}

}  // namespace
}  // namespace quorin::testing
