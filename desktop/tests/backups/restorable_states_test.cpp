#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "backup_fixture.h"
#include "backups/backup_folder.h"
#include "backups/backup_routes.h"
#include "backups/backup_run.h"
#include "backups/automatic_backup.h"
#include "backups/backup_file.h"
#include "backups/backup_status.h"
#include "backups/copy_envelope.h"
#include "backups/private_files.h"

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

// A copy of the state as a run writes one, put in the folder by hand: as an
// earlier release, or another tool, may have left one that no run writes now.
std::string write_copy_by_hand(const std::filesystem::path& folder, const Json& state, const std::string& run_time) {
  Json file = make_backup_file(state, kBusinessId, run_time);
  file["reason"] = "manual";
  const std::string name = backup_copy_name(kBusinessId, run_time);
  EXPECT_TRUE(write_json_atomically(folder / name, file));
  return name;
}

// With keep 2, two copies of each state follow two sound ones. A run, by
// hand or automatic, writes a copy only when a restore takes it, and then
// pushes the sound ones out; otherwise it is refused, saying why, in its
// answer and in the policy's lastError, and nothing is written. A copy no run
// writes now, put there by hand, takes no place of keep, and the listing's
// answer is the restore's.
TEST_F(RestorableStatesTest, ARunWritesACopyExactlyWhenTheRestoreTakesIt) {
  const Json sound = Json::parse(stored_);
  for (const StateCase& c : state_cases()) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(default_folder());
    write_policy(Json{{"keep", 2}});
    auto run = [&](const Json& state) {
      now_ += kHourMillis;
      return run_backup(folder_, kBusinessId, state, "manual", clock());
    };
    std::vector<std::string> sound_copies;
    for (int turn = 0; turn < 2; ++turn) {
      auto name = run(sound);
      ASSERT_TRUE(name.ok()) << name.error();
      sound_copies.push_back(*name);
    }
    std::vector<std::string> case_copies;
    for (int turn = 0; turn < 2; ++turn) {
      auto name = run(c.state);
      ASSERT_EQ(name.ok(), c.restorable) << (name.ok() ? *name : name.error());
      if (name.ok()) {
        case_copies.insert(case_copies.begin(), *name);
        continue;
      }
      const std::string reason = check_restorable(copy_envelope_of_state(c.state)).error();
      EXPECT_EQ(name.error(), unrestorable_backup_message(reason));
      EXPECT_EQ((*backup_status(folder_, kBusinessId))["lastError"], name.error()) << "the health line says why";
      EXPECT_FALSE(backup_download(kBusinessId, write_json(c.state), clock()).ok()) << "nor is it downloaded";
    }
    now_ += 25 * kHourMillis;
    const bool automatic = maybe_run_automatic_backup(
        folder_, kBusinessId, [&]() -> std::optional<Json> { return c.state; }, clock());
    EXPECT_EQ(automatic, c.restorable) << "an automatic run writes a copy exactly as a run by hand";
    if (!c.restorable) {
      EXPECT_EQ(copy_names().size(), 2u) << "nothing written";
      case_copies = {write_copy_by_hand(default_folder(), c.state, "2027-01-02T00:00:00.000Z"),
                     write_copy_by_hand(default_folder(), c.state, "2027-01-01T00:00:00.000Z")};
    }

    std::vector<std::string> listed;
    for (const BackupCopy& copy : list_saved_backups(folder_, kBusinessId, "")) {
      listed.push_back(copy.name);
      const bool is_sound = std::find(sound_copies.begin(), sound_copies.end(), copy.name) != sound_copies.end();
      EXPECT_EQ(copy.restorable, is_sound || c.restorable) << copy.name;
    }
    if (c.restorable) {
      // The automatic copy, then the newer copy by hand: keep 2 pushed the rest out.
      ASSERT_EQ(listed.size(), 2u);
      EXPECT_EQ(listed[1], case_copies[0]);
      case_copies = {listed[0]};
    } else {
      EXPECT_EQ(listed, (std::vector<std::string>{case_copies[0], case_copies[1], sound_copies[1], sound_copies[0]}))
          << "copies no restore takes are neither counted nor pruned";
    }

    auto copy = backups_copy(folder_, kBusinessId, case_copies[0]);
    ASSERT_TRUE(copy.ok()) << copy.error();
    auto restored = restore_backup(*db_, folder_, kBusinessId, *copy, clock());
    EXPECT_EQ(restored.ok(), c.restorable) << (restored.ok() ? "restored" : restored.error());
    if (restored.ok()) EXPECT_EQ(stored_state(), write_json(c.state));
  }
}

}  // namespace
}  // namespace quorin::testing
