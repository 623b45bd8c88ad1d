/*
 * Checks the upkeep done while a store is opened: test accounts are removed, the write-ahead log
 * is cut, and older catalog files in the data folder are taken into the state of the business
 * named in their file name. The tests prepare a database from a fixture, add files or triggers,
 * and then open the store, so the open itself is the operation under test. Results are read back
 * through the shell and from the folder. In the fold-in tests a file goes away once its content
 * has been dealt with, and stays when it cannot be used or the write fails.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "db/maintenance.h"
#include "db/store.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

class PurgeTestAccountsTest : public StoreTest {};

TEST_F(PurgeTestAccountsTest, RemovesTestAccountsWithEverythingStoredForThem) {
  build_from_fixture("test_accounts.sql");
  ASSERT_TRUE(open());
  EXPECT_EQ(shell("SELECT id FROM businesses ORDER BY id"), "real-1\nreal-2\n");
  // These tables refer to an account by its id in the business column, so a row left behind would
  // show up as an extra id.
  for (const char* table : {"sessions", "google_company_setup", "owner_avatars"}) {
    EXPECT_EQ(shell(std::string("SELECT business FROM ") + table + " ORDER BY business"), "real-1\nreal-2\n")
        << table;
  }
}

TEST_F(PurgeTestAccountsTest, CutsTheWriteAheadLogEvenWhenNothingIsRemoved) {
  build_from_fixture("catalog_businesses.sql");
  // WAL mode is recorded in the database file itself, so the open below uses a write-ahead log
  // too.
  shell("PRAGMA journal_mode=WAL; UPDATE businesses SET name='x'");
  // The handle must stay alive until the end of the test. SQLite normally deletes the log when the
  // last connection closes, and file_size throws for a missing file.
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);
  EXPECT_EQ(shell("SELECT count(*) FROM businesses"), "4\n");
  EXPECT_EQ(std::filesystem::file_size(folder_ / "quorin.sqlite-wal"), 0u);
}

class CatalogFilesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    build_from_fixture("catalog_businesses.sql");
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // test opens the store.
  void write_file(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  bool has_file(const std::string& name) { return std::filesystem::exists(folder_ / name); }
  // The shell ends its output with a newline, which is why expected states have "\n" added.
  std::string state_of(const std::string& id) { return shell("SELECT state FROM businesses WHERE id='" + id + "'"); }
};

struct FoldInCase {
  const char* name;
  const char* file;
  const char* content;
  const char* expected_state;  // of business b1, as stored
  bool file_deleted;
};

// gtest calls this to print the parameter in failure messages; without it the struct would be
// shown as raw bytes.
void PrintTo(const FoldInCase& fold_in, std::ostream* out) { *out << fold_in.name; }

class CatalogFoldInTest : public CatalogFilesTest, public ::testing::WithParamInterface<FoldInCase> {};

// The state of b1 as the fixture stores it, with "settings" first. A fold-in writes the keys in
// sorted order, "clients" first, so finding exactly this text also shows that the state was not
// rewritten.
const char* const kUnchangedB1 =
    R"({"settings":{"name":"Cool Air"},"products":[{"id":"old"}],"services":[{"id":"s-old"}],"equipment":[{"id":"e-old"}],"serviceZones":[{"id":"z-old"}],"clients":[{"id":"c-old"}],"employees":[{"id":"m-old"}]})";

TEST_P(CatalogFoldInTest, TakesWhatTheFileHoldsIntoTheState) {
  write_file(GetParam().file, GetParam().content);
  ASSERT_TRUE(open());
  EXPECT_EQ(state_of("b1"), std::string(GetParam().expected_state) + "\n");
  // Checked apart from the state, because an unchanged state can go with either outcome:
  // people_without_members loses its file, while not_json keeps it.
  EXPECT_EQ(has_file(GetParam().file), !GetParam().file_deleted);
}

// Product and service files must hold an array, registry and people files an object. A known
// member replaces the one in the state even when it is null, as with equipment; absent ones keep
// their old value, and unknown ones such as "other" are dropped. Keys come out sorted at every
// level, so {"id":"p1","b":2,"a":1} is stored as {"a":1,"b":2,"id":"p1"}. Files of the wrong
// shape, broken JSON and bytes that are not UTF-8 leave both state and file as they were.
INSTANTIATE_TEST_SUITE_P(
    OlderFiles, CatalogFoldInTest,
    ::testing::Values(
        FoldInCase{"products_array", "product-catalog-b1.json", R"([{"id":"p1","b":2,"a":1}])",
                   R"({"clients":[{"id":"c-old"}],"employees":[{"id":"m-old"}],"equipment":[{"id":"e-old"}],"products":[{"a":1,"b":2,"id":"p1"}],"serviceZones":[{"id":"z-old"}],"services":[{"id":"s-old"}],"settings":{"name":"Cool Air"}})",
                   true},
        FoldInCase{"services_array", "service-catalog-b1.json", "[]",
                   R"({"clients":[{"id":"c-old"}],"employees":[{"id":"m-old"}],"equipment":[{"id":"e-old"}],"products":[{"id":"old"}],"serviceZones":[{"id":"z-old"}],"services":[],"settings":{"name":"Cool Air"}})",
                   true},
        FoldInCase{"registry_equipment_only", "registry-b1.json", R"({"equipment":null,"other":1})",
                   R"({"clients":[{"id":"c-old"}],"employees":[{"id":"m-old"}],"equipment":null,"products":[{"id":"old"}],"serviceZones":[{"id":"z-old"}],"services":[{"id":"s-old"}],"settings":{"name":"Cool Air"}})",
                   true},
        FoldInCase{"people_some_members", "people-catalog-b1.json",
                   R"({"clients":[],"roleSequence":7,"attendance":[{"id":"a"}],"unknown":true})",
                   R"({"attendance":[{"id":"a"}],"clients":[],"employees":[{"id":"m-old"}],"equipment":[{"id":"e-old"}],"products":[{"id":"old"}],"roleSequence":7,"serviceZones":[{"id":"z-old"}],"services":[{"id":"s-old"}],"settings":{"name":"Cool Air"}})",
                   true},
        FoldInCase{"people_without_members", "people-catalog-b1.json", R"({"unknown":[]})", kUnchangedB1, true},
        FoldInCase{"services_object", "service-catalog-b1.json", R"({"services":[]})", kUnchangedB1, false},
        FoldInCase{"registry_array", "registry-b1.json", "[]", kUnchangedB1, false},
        FoldInCase{"not_json", "product-catalog-b1.json", "[{", kUnchangedB1, false},
        FoldInCase{"not_utf8", "product-catalog-b1.json", "[\"\xff\xfe\"]", kUnchangedB1, false}),
    [](const ::testing::TestParamInfo<FoldInCase>& info) { return std::string(info.param.name); });

TEST_F(CatalogFilesTest, TakesEveryFileOfABusinessInOneWrite) {
  write_file("service-catalog-b1.json", R"([{"id":"s1"}])");
  write_file("product-catalog-b1.json", R"([{"id":"p1"}])");
  write_file("registry-b1.json", R"({"serviceZones":[]})");
  write_file("people-catalog-b1.json", R"({"employees":[]})");
  ASSERT_TRUE(open());
  // Each file replaces only what it holds: equipment and clients are missing from the registry and
  // people files, so their old entries remain beside the four replaced members.
  EXPECT_EQ(state_of("b1"),
            R"({"clients":[{"id":"c-old"}],"employees":[],"equipment":[{"id":"e-old"}],"products":[{"id":"p1"}],"serviceZones":[],"services":[{"id":"s1"}],"settings":{"name":"Cool Air"}})"
            "\n");
  for (const char* name : {"service-catalog-b1.json", "product-catalog-b1.json", "registry-b1.json",
                           "people-catalog-b1.json"}) {
    EXPECT_FALSE(has_file(name)) << name;
  }
}

TEST_F(CatalogFilesTest, BusinessWhoseStateIsNotAnObjectKeepsItsFilesUntilALaterOpen) {
  for (const char* id : {"broken", "array", "nullstate"}) write_file(std::string("product-catalog-") + id + ".json", "[]");
  ASSERT_TRUE(open());
  // quote() keeps SQL NULL apart from text, so a NULL state turned into an empty string would be
  // noticed.
  EXPECT_EQ(shell("SELECT id, quote(state) FROM businesses WHERE id<>'b1' ORDER BY id"),
            "array|'[]'\nbroken|'not json'\nnullstate|NULL\n");
  for (const char* id : {"broken", "array", "nullstate"}) {
    EXPECT_TRUE(has_file(std::string("product-catalog-") + id + ".json")) << id;
  }

  // Once the state is an object, the waiting file is taken at the next open: {} becomes
  // {"products":[]} and the file is deleted.
  shell("UPDATE businesses SET state='{}' WHERE id='broken'");
  ASSERT_TRUE(open());
  EXPECT_EQ(state_of("broken"), "{\"products\":[]}\n");
  EXPECT_FALSE(has_file("product-catalog-broken.json"));
}

TEST_F(CatalogFilesTest, SecondOpenAfterAFoldInWritesNothing) {
  write_file("product-catalog-b1.json", "[]");
  ASSERT_TRUE(open());
  const std::string after_first = state_of("b1");
  // The trigger makes an update of businesses fail, and a failed write fails the open, so the
  // second open succeeds only if it updates no row there.
  shell("CREATE TRIGGER no_writes BEFORE UPDATE ON businesses BEGIN SELECT RAISE(ABORT, 'written again'); END");
  ASSERT_TRUE(open());
  EXPECT_EQ(state_of("b1"), after_first);
}

TEST_F(CatalogFilesTest, FailedWriteFailsTheOpenAndKeepsTheFile) {
  write_file("product-catalog-b1.json", "[]");
  shell("CREATE TRIGGER no_writes BEFORE UPDATE ON businesses BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END");
  // Opened directly rather than through the fixture's open(), to get at the error text, which is
  // the trigger's own message.
  Result<std::shared_ptr<Database>> db = open_database(folder_, clock());
  ASSERT_FALSE(db);
  EXPECT_EQ(db.error(), "disk refused the write");
  // The file is still the only place holding the new products, so deleting it before the write
  // succeeded would lose them.
  EXPECT_TRUE(has_file("product-catalog-b1.json"));
  EXPECT_EQ(state_of("b1"), std::string(kUnchangedB1) + "\n");
}

}  // namespace
}  // namespace quorin
