/*
 * Checks how the backup preferences of one business are read, changed and stored as a JSON file in
 * a data folder. The parser is tried on bare texts, while loading, saving and updating go through
 * the file, so a result is often checked both as returned and as read back. An update must
 * validate the request, merge it with the stored policy and leave the file alone when it refuses.
 * The last test runs an update beside backup runs on the same file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backup_fixture.h"
#include "backups/backup_policy.h"
#include "backups/backup_run.h"

namespace quorin::testing {
namespace {

using PolicyFileTest = BackupTest;

TEST_F(PolicyFileTest, WithoutAFileTheDefaultsApplyAndNothingIsWritten) {
  // A missing file counts as the default policy, not as a failure. Reading must not create the
  // file either, which the last check proves.
  auto policy = load_backup_policy(folder_, kBusinessId);
  ASSERT_TRUE(policy.ok()) << policy.error();
  EXPECT_EQ(*policy, BackupPolicy{});
  EXPECT_TRUE(policy->enabled);
  EXPECT_EQ(policy->frequency_hours, 24);
  EXPECT_EQ(policy->keep, 30);
  EXPECT_FALSE(std::filesystem::exists(policy_file()));
}

struct ParseCase {
  friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.text; }
  const char* name;
  const char* text;
  const char* error_part;  // empty when the text reads
};

class PolicyParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PolicyParseTest, ReadsLenientlyAboutAbsentKeysAndStrictlyAboutTypes) {
  auto policy = parse_backup_policy(GetParam().text);
  if (std::string(GetParam().error_part).empty()) {
    EXPECT_TRUE(policy.ok()) << policy.error();
  } else {
    ASSERT_FALSE(policy.ok());
    EXPECT_NE(policy.error().find(GetParam().error_part), std::string::npos) << policy.error();
  }
}

// Absent and unknown keys are accepted, but a wrong type fails even when the value looks right:
// 5.0 is a fraction to the reader, and 9223372036854775808 is 2^63, one more than a signed 64-bit
// number holds. The names returned by the lambda become part of the test names, so they must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    PolicyTexts, PolicyParseTest,
    ::testing::Values(ParseCase{"KeepOnly", R"({"keep":5})", ""},
                      ParseCase{"UnknownKeysIgnored", R"({"keep":5,"colour":[1,{"keep":2}]})", ""},
                      ParseCase{"NullTimes", R"({"lastSavedAt":null,"lastAttemptAt":null})", ""},
                      ParseCase{"TrailingWhitespace", "{\"keep\":5}\n  ", ""},
                      ParseCase{"NegativeWhole", R"({"frequencyHours":-3})", ""},
                      ParseCase{"KeepWithFraction", R"({"keep":5.0})", "struct BackupPolicy"},
                      ParseCase{"FrequencyAsText", R"({"frequencyHours":"24"})", "struct BackupPolicy"},
                      ParseCase{"AboveSigned64", R"({"keep":9223372036854775808})", "struct BackupPolicy"},
                      ParseCase{"EnabledAsText", R"({"enabled":"true"})", "struct BackupPolicy"},
                      ParseCase{"FolderNull", R"({"folder":null})", "struct BackupPolicy"},
                      ParseCase{"TimeAsNumber", R"({"lastSavedAt":5})", "struct BackupPolicy"},
                      ParseCase{"RepeatedKey", R"({"keep":5,"keep":6})", "duplicate field `keep`"},
                      ParseCase{"NotAnObject", R"([1,2])", "struct BackupPolicy"},
                      ParseCase{"TrailingText", R"({"keep":5} x)", "line 1"},
                      ParseCase{"NotJson", "{", "line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolicyFileTest, KeepOnlyFileReadsWithDefaultsForTheRest) {
  write_file(policy_file(), R"({"keep":5})");
  auto policy = load_backup_policy(folder_, kBusinessId);
  ASSERT_TRUE(policy.ok()) << policy.error();
  EXPECT_TRUE(policy->enabled);
  EXPECT_EQ(policy->frequency_hours, 24);
  EXPECT_EQ(policy->keep, 5);
  EXPECT_EQ(parse_backup_policy(R"({"keep":9223372036854775807})")->keep, INT64_MAX);
}

TEST_F(PolicyFileTest, InvalidUtf8FailsWithTheStreamMessage) {
  // The byte 0xff cannot occur in UTF-8, so the load reports the encoding instead of a JSON error.
  write_file(policy_file(), "{\"folder\":\"\xff\"}");
  auto policy = load_backup_policy(folder_, kBusinessId);
  ASSERT_FALSE(policy.ok());
  EXPECT_EQ(policy.error(), "stream did not contain valid UTF-8");
}

TEST_F(PolicyFileTest, MalformedBusinessIdsAreRefusedBeforeAnyFile) {
  // One character short, one too long, then two of the right length of 36: one starts with a
  // letter that is not hexadecimal, the other with a path that would climb out of the folder.
  for (std::string id : {std::string(35, 'a'), std::string(37, 'a'), std::string("g") + std::string(35, 'a'),
                         std::string("../") + std::string(33, 'a')}) {
    EXPECT_EQ(load_backup_policy(folder_, id).error(), "Invalid Backup Workspace.") << id;
    EXPECT_EQ(update_backup_policy(folder_, id, Json{{"enabled", true}, {"frequencyHours", 24}, {"keep", 5}}).error(),
              "Invalid Backup Workspace.");
  }
  EXPECT_TRUE(load_backup_policy(folder_, "3F2B8C1E-7D4A-4E9B-A1C6-5E8F0D2B7A94").ok());
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// The numbers come in as Json so that a test can pass 24.5 or the text "24" where a whole number
// belongs. The folder is left out, which keeps the stored one.
Json change(Json frequency, Json keep) {
  return Json{{"enabled", true}, {"frequencyHours", std::move(frequency)}, {"keep", std::move(keep)}};
}

TEST_F(PolicyFileTest, AChangeAcceptsOnlyTheOfferedFrequenciesAndKeepCounts) {
  struct Case {
    Json body;
    bool accepted;
  };
  // The bounds of keep are tried on both sides: 1 and 100 pass, 0 and 101 fail. 24.0 and 5.0 fail
  // although they equal whole numbers, because the type of the JSON number counts. A body without
  // enabled is refused instead of being filled in from the stored policy.
  const Case cases[] = {
      {change(1, 1), true},      {change(168, 100), true}, {change(6, 30), true},     {change(12, 30), true},
      {change(2, 30), false},    {change(48, 30), false},  {change(24.5, 30), false}, {Json::parse(R"({"enabled":true,"frequencyHours":24.0,"keep":3})"), false},
      {change(24, 0), false},    {change(24, 101), false}, {change(24, 5.0), false},  {change("24", 5), false},
      {Json{{"enabled", "true"}, {"frequencyHours", 24}, {"keep", 5}}, false},
      {Json{{"frequencyHours", 24}, {"keep", 5}}, false},
      {Json::object(), false},   {Json::array(), false},
  };
  for (const Case& c : cases) {
    auto policy = update_backup_policy(folder_, kBusinessId, c.body);
    if (c.accepted) {
      EXPECT_TRUE(policy.ok()) << c.body.dump();
    } else {
      ASSERT_FALSE(policy.ok()) << c.body.dump();
      EXPECT_EQ(policy.error(), "Choose A Backup Frequency And Keep Between 1 And 100 Copies.") << c.body.dump();
    }
  }
  // The last accepted case stored keep 30; the refused ones after it, with 0, 101 or 5, must not
  // have replaced it.
  EXPECT_EQ(load_backup_policy(folder_, kBusinessId)->keep, 30);
}

TEST_F(PolicyFileTest, AChangeAcceptsOnlyAbsoluteFoldersWithoutControlCharacters) {
  struct Case {
    Json folder;
    bool accepted;
  };
  // The length limit is 2000 characters with the slash: 1 + 1999 passes, 1 + 2000 fails. An empty
  // folder is accepted though it is not an absolute path.
  const Case cases[] = {
      {"/srv/backups", true},          {"", true},  {"/" + std::string(1999, 'b'), true},
      {"Backups", false},              {"C:Backups", false},      {"/" + std::string(2000, 'b'), false},
      {"/srv/back\tups", false},       {"/srv/back\nups", false}, {5, false},
      {true, false},                   {Json::array({"/srv"}), false}, {Json::object(), false},
  };
  for (const Case& c : cases) {
    Json body = change(24, 5);
    body["folder"] = c.folder;
    auto policy = update_backup_policy(folder_, kBusinessId, body);
    if (c.accepted) {
      ASSERT_TRUE(policy.ok()) << c.folder.dump() << policy.error();
      EXPECT_EQ(policy->folder, c.folder.get<std::string>());
    } else {
      ASSERT_FALSE(policy.ok()) << c.folder.dump();
      EXPECT_EQ(policy.error(), "Choose An Absolute Backup Folder.");
    }
  }
}

TEST_F(PolicyFileTest, OnlyAChangedFolderForgetsTheHistory) {
  BackupPolicy stored;
  stored.folder = "/srv/backups";
  stored.last_saved_at = "2026-03-01T08:05:09.120Z";
  stored.last_attempt_at = "2026-03-01T08:05:09.120Z";
  stored.last_error = "No space left on device";
  ASSERT_TRUE(save_backup_policy(folder_, kBusinessId, stored).ok());

  // The change names no folder, so the stored one stays and with it the times and the error.
  auto kept = update_backup_policy(folder_, kBusinessId, change(6, 10));
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_EQ(kept->folder, "/srv/backups");
  EXPECT_EQ(kept->last_saved_at, stored.last_saved_at);
  EXPECT_EQ(kept->last_error, stored.last_error);

  Json same = change(6, 10);
  same["folder"] = "/srv/backups";
  EXPECT_EQ(update_backup_policy(folder_, kBusinessId, same)->last_attempt_at, stored.last_attempt_at);

  // A different folder clears both times and the error in one step, in the returned policy as well
  // as in the file.
  Json moved = change(6, 10);
  moved["folder"] = "";
  auto cleared = update_backup_policy(folder_, kBusinessId, moved);
  ASSERT_TRUE(cleared.ok());
  EXPECT_EQ(cleared->folder, "");
  EXPECT_FALSE(cleared->last_saved_at);
  EXPECT_FALSE(cleared->last_attempt_at);
  EXPECT_EQ(cleared->last_error, "");
  EXPECT_EQ(*load_backup_policy(folder_, kBusinessId), *cleared);
}

// Two windows read the defaults (every 24 hours, keep 30, on, default
// folder); the other stores its change, then this one sends its own with the
// preferences it read as the origin.
TEST_F(PolicyFileTest, AChangeFromAnEarlierReadCarriesOnlyTheOwnersMembersAndNamesTheOnesBothChanged) {
  // This record plays two parts: the base from which both changes are built, and the origin sent
  // with ours. A member of ours equal to the origin counts as untouched. In the first case ours
  // still says 24 hours, which is what was read, so the stored 1 stays while keep goes from 30 to
  // 12.
  const Json read = Json{{"enabled", true}, {"frequencyHours", 24}, {"keep", 30}, {"folder", ""}};
  auto with = [](Json body, const char* key, Json value) {
    body[key] = std::move(value);
    return body;
  };
  struct Case {
    const char* name;
    Json theirs;
    Json ours;
    Json stored;        // the members expected stored, when ours is taken
    const char* error;  // the refusal otherwise
  };
  const Case cases[] = {
      {"another member: both kept", with(read, "frequencyHours", 1), with(read, "keep", 12),
       Json{{"enabled", true}, {"frequencyHours", 1}, {"keep", 12}, {"folder", ""}}, ""},
      {"their switch-off kept beside our folder", with(with(read, "enabled", false), "keep", 5), with(read, "folder", "/srv/b"),
       Json{{"enabled", false}, {"frequencyHours", 24}, {"keep", 5}, {"folder", "/srv/b"}}, ""},
      {"the same change on both: kept", with(read, "keep", 12), with(read, "keep", 12),
       Json{{"enabled", true}, {"frequencyHours", 24}, {"keep", 12}, {"folder", ""}}, ""},
      {"one member both changed: refused, named", with(read, "frequencyHours", 1), with(read, "frequencyHours", 6), nullptr,
       "Another window changed Backup Frequency while you edited it. Nothing was saved: what is stored now is shown "
       "beside your entry, and saving again stores yours."},
      {"two members both changed: refused, both named", with(with(read, "keep", 5), "folder", "/srv/a"),
       with(with(read, "keep", 12), "folder", "/srv/b"), nullptr,
       "Another window changed Copies To Keep and Backup Folder while you edited it. Nothing was saved: what is stored "
       "now is shown beside your entry, and saving again stores yours."},
  };
  for (const Case& c : cases) {
    // Starts from the defaults again, so that the change of the case before is not merged into
    // this one.
    ASSERT_TRUE(save_backup_policy(folder_, kBusinessId, BackupPolicy{}).ok());
    ASSERT_TRUE(update_backup_policy(folder_, kBusinessId, c.theirs).ok()) << c.name;
    BackupPolicy before = *load_backup_policy(folder_, kBusinessId);
    auto policy = update_backup_policy(folder_, kBusinessId, with(c.ours, "origin", read));
    // A null here marks a case that must be refused. The file must then equal what their change
    // left, with nothing of ours merged in.
    if (c.stored.is_null()) {
      ASSERT_FALSE(policy.ok()) << c.name;
      EXPECT_EQ(policy.error(), c.error) << c.name;
      EXPECT_EQ(*load_backup_policy(folder_, kBusinessId), before) << c.name;
      continue;
    }
    ASSERT_TRUE(policy.ok()) << c.name << ": " << policy.error();
    Json stored = backup_policy_json(*load_backup_policy(folder_, kBusinessId));
    for (const auto& [key, value] : c.stored.items()) EXPECT_EQ(stored[key], value) << c.name << ": " << key;
  }
}

TEST_F(PolicyFileTest, AnOriginThatIsNotARecordIsRefusedAndNothingIsStored) {
  Json body = change(6, 12);
  body["origin"] = "24 hours";
  auto policy = update_backup_policy(folder_, kBusinessId, body);
  ASSERT_FALSE(policy.ok());
  EXPECT_EQ(policy.error(), "Choose A Backup Frequency And Keep Between 1 And 100 Copies.");
  EXPECT_EQ(*load_backup_policy(folder_, kBusinessId), BackupPolicy{});
}

TEST_F(PolicyFileTest, TheFileIsOneCompactLineInKeyOrderAndPrivate) {
  ASSERT_TRUE(update_backup_policy(folder_, kBusinessId, change(12, 7)).ok());
  // Compares the exact bytes: keys in alphabetical order, no spaces, no newline at the end, and
  // null for times not set yet.
  EXPECT_EQ(read_file(policy_file()),
            R"({"enabled":true,"folder":"","frequencyHours":12,"keep":7,"lastAttemptAt":null,"lastError":"","lastSavedAt":null})");
  EXPECT_EQ(mode_of(policy_file()), 0600u);
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path(), policy_file()) << "temporary file left behind";
  }
}

TEST_F(PolicyFileTest, ADamagedFileBlocksAChangeAndStaysAsItWas) {
  write_file(policy_file(), R"({"keep":"many"})");
  // The update builds on the stored policy, so a file it cannot read fails the change. Falling
  // back to defaults would overwrite the contents.
  auto policy = update_backup_policy(folder_, kBusinessId, change(24, 5));
  ASSERT_FALSE(policy.ok());
  EXPECT_NE(policy.error().find("struct BackupPolicy"), std::string::npos);
  EXPECT_EQ(read_file(policy_file()), R"({"keep":"many"})");
}

// A preference change made while backup runs record into the same file must
// survive them: a run records only its outcome.
TEST_F(PolicyFileTest, AChangeDuringBackupRunsIsNotLost) {
  // The 200,000 characters of notes make the copies larger and the runs longer, which gives the
  // update more chance to fall inside one.
  Json state = {{"schema", 1}, {"settings", {{"name", "Cool Air"}}}, {"notes", std::string(200'000, 'n')}};
  std::atomic<int> runs_done = 0;
  std::thread runs([&] {
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(run_backup(folder_, kBusinessId, state, "manual", clock()).ok());
      ++runs_done;
    }
  });
  while (runs_done < 2) std::this_thread::yield();
  // The loop above waits for two finished runs, so the update comes after runs have begun to
  // record. A run that wrote back the whole policy it read at its start could bring back 24 hours
  // and keep 30 here.
  ASSERT_TRUE(update_backup_policy(folder_, kBusinessId, change(6, 3)).ok());
  runs.join();
  auto policy = load_backup_policy(folder_, kBusinessId);
  ASSERT_TRUE(policy.ok());
  EXPECT_EQ(policy->frequency_hours, 6);
  EXPECT_EQ(policy->keep, 3);
  // The clock is not moved in this test, so the runs record the same time and the check does not
  // depend on which one came last.
  EXPECT_EQ(policy->last_saved_at, "2026-03-01T08:05:09.120Z");
}

}  // namespace
}  // namespace quorin::testing
