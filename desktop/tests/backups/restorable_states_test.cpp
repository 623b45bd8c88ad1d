#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "backup_fixture.h"
#include "backups/backup_folder.h"
#include "backups/backup_routes.h"
#include "backups/backup_run.h"

namespace quorin::testing {
namespace {

// The states of tests/backups/fixtures/restorable_states.json, which the
// interface's restore test reads too: a copy of each is listed as one that
// can be restored exactly when a restore, here and there, takes it.
struct StateCase {
  std::string name;
  Json state;
  bool restorable = false;
};

// The base state with the case's changes: a value put at a place, arrays
// nested some levels deep put there, or the member at the place removed.
Json changed_state(const Json& base, const Json& changes) {
  Json state = base;
  for (const Json& change : changes) {
    const Json& path = change.at("at");
    Json* parent = &state;
    for (size_t i = 0; i + 1 < path.size(); ++i) parent = &parent->at(path[i].get<std::string>());
    const std::string last = path.back().get<std::string>();
    if (change.contains("nestedArrays")) {
      (*parent)[last] = nested_arrays(change["nestedArrays"].get<int>());
    } else if (change.contains("value")) {
      (*parent)[last] = change["value"];
    } else {
      parent->erase(last);
    }
  }
  return state;
}

std::vector<StateCase> state_cases() {
  std::ifstream file(QUORIN_TEST_SOURCE_DIR "/fixtures/restorable_states.json");
  const Json fixture = Json::parse(file);
  std::vector<StateCase> cases;
  for (const Json& c : fixture.at("cases")) {
    cases.push_back({c.at("name"), changed_state(fixture.at("state"), c.at("changes")), c.at("restorable")});
  }
  return cases;
}

using RestorableStatesTest = StoredBusinessTest;

// With keep 2, two copies of each state follow two sound ones: copies that
// can be restored push the sound ones out, others take no place of keep; and
// the listing's answer is the restore's.
TEST_F(RestorableStatesTest, ACopyIsListedAsRestorableExactlyWhenTheRestoreTakesIt) {
  const Json sound = Json::parse(stored_);
  for (const StateCase& c : state_cases()) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(default_folder());
    write_policy(Json{{"keep", 2}});
    auto run = [&](const Json& state) {
      now_ += kHourMillis;
      auto name = run_backup(folder_, kBusinessId, state, "manual", clock());
      EXPECT_TRUE(name.ok()) << name.error();
      return name.ok() ? *name : std::string();
    };
    std::vector<std::string> sound_copies = {run(sound), run(sound)};
    std::vector<std::string> case_copies = {run(c.state), run(c.state)};

    std::vector<std::string> expected = {case_copies[1], case_copies[0]};
    if (!c.restorable) expected.insert(expected.end(), sound_copies.rbegin(), sound_copies.rend());
    std::vector<std::string> listed;
    for (const BackupCopy& copy : list_saved_backups(folder_, kBusinessId, "")) {
      listed.push_back(copy.name);
      const bool is_case = std::find(case_copies.begin(), case_copies.end(), copy.name) != case_copies.end();
      EXPECT_EQ(copy.restorable, !is_case || c.restorable) << copy.name;
    }
    EXPECT_EQ(listed, expected);

    auto copy = backups_copy(folder_, kBusinessId, case_copies[1]);
    ASSERT_TRUE(copy.ok()) << copy.error();
    Status restored = restore_backup(*db_, folder_, kBusinessId, *copy, clock());
    EXPECT_EQ(restored.ok(), c.restorable) << (restored.ok() ? "restored" : restored.error());
    if (restored.ok()) EXPECT_EQ(stored_state(), write_json(c.state));
  }
}

}  // namespace
}  // namespace quorin::testing
