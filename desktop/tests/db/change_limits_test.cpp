// What one commit or one catalog may build: a rebuilt list keeps each stored
// element at most once, and nothing is stored that a reader cannot read back.
// Each case runs on both roads a commit takes (the state written whole, or its
// changes kept as a row of their own) and is either refused with nothing
// stored, or stored and read back the same from a reopened store.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "db/accounts.h"
#include "db/workspace_text.h"
#include "db/workspace_state.h"
#include "state_changes_reference.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

// Arrays nested `levels` deep: [] is one level.
Json nested(int levels) {
  Json value = Json::array();
  for (int level = 1; level < levels; ++level) value = Json::array({std::move(value)});
  return value;
}

// A record whose member "deep" makes it nest `levels` deep.
Json deep_record(const char* id, int levels) { return Json{{"deep", nested(levels - 1)}, {"id", id}}; }

// The jobs (a list of no kind the workspace holds) rebuilt from these segments.
Json jobs_rebuilt(Json segments) {
  Json lists = Json::object();
  lists["jobs"] = std::move(segments);
  return Json{{"lists", std::move(lists)}};
}

// A segment putting one element.
Json put(Json element) {
  Json segment = Json::object();
  segment["put"] = Json::array({std::move(element)});
  return segment;
}

const Json kBase = {{"equipment", Json::array({Json{{"id", "e0"}}})},
                    {"note", std::string(2000, 'n')},
                    {"jobs", {1, 2, 3}},
                    {"products", Json::array()},
                    {"serviceZones", Json::array()},
                    {"services", Json::array({Json{{"id", "s0"}}})}};

enum class Road { whole, pending };

class ChangeLimitsTest : public StoreTest, public ::testing::WithParamInterface<Road> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    reopen();
    ASSERT_TRUE(create_business(*db_, "b", "b@shop.lk", "Nimal", "00", "", write_json(kBase), 0, 0));
  }
  void reopen() {
    db_.reset();
    db_ = open();
    ASSERT_TRUE(db_);
    db_->pending_changes_from_bytes = GetParam() == Road::pending ? 0 : std::numeric_limits<size_t>::max();
  }
  // Puts the base back, with nothing pending, before each case.
  void start_from(const Json& state) {
    ASSERT_TRUE(save_workspace_state(*db_, "b", write_json(state)));
    shell("DELETE FROM workspace_changes");
    reopen();
  }
  ViewName view() { return testing::handed_view(*db_, "b"); }
  int64_t pending() {
    std::lock_guard guard(db_->lock);
    return read_stored_workspace(*db_, "b")->pending.count;
  }

  // The outcome of one case started from `before`: refused with the message
  // and nothing stored, or stored and read back as expected by every reader
  // after a restart.
  void expect(const Result<CommittedChanges>& outcome, const char* message, const Json& before,
              const Json& expected, const std::string& label) {
    if (message) {
      ASSERT_FALSE(outcome) << label;
      EXPECT_EQ(outcome.error(), message) << label;
      EXPECT_EQ(shell("SELECT count(*) FROM workspace_changes"), "0\n") << label;
      reopen();
      EXPECT_EQ((*get_business(*db_, "b"))->state, write_json(before)) << label;
      return;
    }
    ASSERT_TRUE(outcome) << label << ": " << outcome.error();
    EXPECT_EQ(pending(), GetParam() == Road::pending ? 1 : 0) << label;
    reopen();
    Result<std::optional<Business>> business = get_business(*db_, "b");
    ASSERT_TRUE(business) << label << ": " << business.error();
    EXPECT_EQ((*business)->state, write_json(expected)) << label;
    Result<CurrentStateText> workspace = current_state_text(*db_, "b");
    ASSERT_TRUE(workspace) << label << ": " << workspace.error();
    EXPECT_EQ(workspace->text, write_json(expected)) << label;
  }

  std::shared_ptr<Database> db_;
};

TEST_P(ChangeLimitsTest, TheRunsOfAListKeepEachStoredElementAtMostOnce) {
  Json many_repeats = Json::array();
  for (int run = 0; run < 1000; ++run) many_repeats.push_back(Json::array({0, 1}));
  struct Case {
    const char* name;
    Json runs;
    const char* message;  // none when stored
    Json jobs;
  };
  const Case cases[] = {
      {"in order", Json::parse(R"([[0,1],{"put":[9]},[1,3]])"), nullptr, {1, 9, 2, 3}},
      {"decreasing", Json::parse("[[2,3],[0,2]]"), nullptr, {3, 1, 2}},
      {"each alone, reversed", Json::parse("[[2,3],[1,2],[0,1]]"), nullptr, {3, 2, 1}},
      {"some dropped", Json::parse("[[2,3]]"), nullptr, {3}},
      {"repeated", Json::parse("[[0,1],[0,1]]"), "Invalid workspace state", {}},
      {"overlapping", Json::parse("[[0,2],[1,3]]"), "Invalid workspace state", {}},
      {"inside another, after it", Json::parse("[[0,3],[1,2]]"), "Invalid workspace state", {}},
      {"repeated after a put", Json::parse(R"([[1,2],{"put":[9]},[0,3]])"), "Invalid workspace state", {}},
      {"past the end", Json::parse("[[2,4]]"), "Invalid workspace state", {}},
      {"a thousand copies", many_repeats, "Invalid workspace state", {}},
  };
  for (const Case& c : cases) {
    start_from(kBase);
    const Json changes = jobs_rebuilt(c.runs);
    Json expected = kBase;
    expected["jobs"] = c.jobs;
    expect(commit_state_changes(*db_, "b", view(), *read_state_changes(changes)), c.message, kBase, expected,
           c.name);
  }
}

// Whether a value whose own levels are `levels`, with those around it in the
// state and in the recorded changes, may be stored: within kMaxStateDepth in
// the state (its backups nest it deeper) and kMaxJsonDepth in the changes.
bool fits(int levels, int in_state, int in_changes) {
  return levels + in_state <= kMaxStateDepth && levels + in_changes <= kMaxJsonDepth;
}

// A value lies in the state below the levels of the state's top (one for a
// value set, two for an element), and in the recorded changes below two for
// a value set, five for an element put, three for an element of a list set
// whole. The cases cross each of the two limits, one level on either side.
TEST_P(ChangeLimitsTest, ACommitIsStoredOnlyWhenEveryReaderCanReadItBack) {
  struct Position {
    const char* name;
    int in_state;
    int in_changes;
    Json (*changes)(int levels);
    Json (*expected)(int levels);
  };
  const Position positions[] = {
      {"a member set", 1, 2, [](int n) { return Json{{"set", Json{{"deep", nested(n)}}}}; },
       [](int n) {
         Json state = kBase;
         state["deep"] = nested(n);
         return state;
       }},
      {"a list set whole", 2, 3, [](int n) { return Json{{"set", Json{{"jobs", Json::array({nested(n)})}}}}; },
       [](int n) {
         Json state = kBase;
         state["jobs"] = Json::array({nested(n)});
         return state;
       }},
      {"an element put", 2, 5,
       [](int n) { return jobs_rebuilt(Json::array({Json::array({0, 3}), put(nested(n))})); },
       [](int n) {
         Json state = kBase;
         state["jobs"].push_back(nested(n));
         return state;
       }},
      {"a record put", 2, 5, [](int n) { return jobs_rebuilt(Json::array({put(deep_record("o4", n))})); },
       [](int n) {
         Json state = kBase;
         state["jobs"] = Json::array({deep_record("o4", n)});
         return state;
       }},
  };
  for (const Position& position : positions) {
    const int last_fitting = std::min(kMaxStateDepth - position.in_state, kMaxJsonDepth - position.in_changes);
    for (int levels = last_fitting - 1; levels <= last_fitting + 2; ++levels) {
      start_from(kBase);
      const std::string label = std::string(position.name) + " of " + std::to_string(levels) + " levels";
      Result<StateChanges> changes = read_state_changes(position.changes(levels));
      ASSERT_TRUE(changes) << label;
      expect(commit_state_changes(*db_, "b", view(), std::move(*changes)),
             fits(levels, position.in_state, position.in_changes) ? nullptr : kJsonTooDeepMessage, kBase,
             position.expected(levels), label);
    }
  }
}

// A catalog is placed a level below the state's top, and the elements it adds
// to a list the state holds may be recorded as elements put: a catalog nesting
// 512 levels, which its own text may, never fits. The cases cross the first
// limit each position meets, one level on either side.
TEST_P(ChangeLimitsTest, ACatalogIsStoredOnlyWhenEveryReaderCanReadItBack) {
  struct Position {
    const char* name;
    const char* kind;
    const char* member;
    bool member_held;  // its new elements are then put into the list the state holds
    int in_state;      // the levels the state adds to the catalog's own
    int in_changes;    // the levels its recorded changes add to the catalog's own
  };
  const Position positions[] = {
      {"services set whole", "services", "services", false, 1, 2},
      {"services put", "services", "services", true, 1, 4},
      {"equipment put", "registry", "equipment", true, 0, 3},
      {"clients set whole", "people", "clients", false, 0, 1},
  };
  for (const Position& position : positions) {
    const int last_fitting = std::min(kMaxStateDepth - position.in_state, kMaxJsonDepth - position.in_changes);
    for (int levels = last_fitting - 1; levels <= last_fitting + 2; ++levels) {
      Json base = kBase;
      if (!position.member_held) base.erase(position.member);
      start_from(base);
      const std::string label = std::string(position.name) + " of " + std::to_string(levels) + " levels";
      const bool whole_catalog = std::string(position.kind) == "services";
      const Json list = Json::array({deep_record("new", levels - (whole_catalog ? 1 : 2))});
      const Json catalog = whole_catalog ? list : Json{{position.member, list}};
      Json expected = base;
      expected[position.member] = list;
      // A list the state holds takes the new elements as elements put only
      // while the kept state holds its elements' own text; otherwise the list
      // is set whole, two levels shallower in the changes but not in the
      // state, whose limit then decides.
      expect(store_catalog(*db_, "b", position.kind, catalog),
             fits(levels, position.in_state, position.in_changes) ? nullptr : kJsonTooDeepMessage, base, expected,
             label);
    }
  }
}

// Rows an earlier program recorded may keep an element twice (its catalog
// saves did, for a list holding the same text twice): the owner's workspace
// stays readable with them, though no new commit may record one.
TEST_P(ChangeLimitsTest, ARowRecordedBeforeTheRuleReadsBack) {
  start_from(kBase);
  shell(R"(INSERT INTO workspace_changes(business, bytes, changes) VALUES('b', 22, '{"lists":{"jobs":[[0,2],[0,1]]}}'))");
  reopen();
  Json expected = kBase;
  expected["jobs"] = {1, 2, 1};
  Result<std::optional<Business>> business = get_business(*db_, "b");
  ASSERT_TRUE(business) << business.error();
  EXPECT_EQ((*business)->state, write_json(expected));
  Result<CurrentStateText> workspace = current_state_text(*db_, "b");
  ASSERT_TRUE(workspace) << workspace.error();
  EXPECT_EQ(workspace->text, write_json(expected));
}

INSTANTIATE_TEST_SUITE_P(Roads, ChangeLimitsTest, ::testing::Values(Road::whole, Road::pending),
                         [](const auto& info) { return info.param == Road::whole ? "Whole" : "Pending"; });

}  // namespace
}  // namespace quorin
