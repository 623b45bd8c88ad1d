// The shared catalog saver: who may save, the id and size rules, the JSON
// reader's text, and that each kind replaces only its own collections of the
// signed-in business's state; given as changes in a named view, that it stores
// what the catalog's text stores and refuses changes outside its catalog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <thread>

#include "backend/backend_fixture.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "db/workspace_text.h"
#include "main/catalog_saver.h"

namespace quorin::testing {
namespace {

// The order of members matters: services stands before serviceZones here, while a state written by
// a save has them sorted by byte, with serviceZones first ('Z' sorts before 's'). A refused save
// that rewrote the state would therefore show in a comparison of the text, even with every value
// unchanged.
constexpr const char* kStoredState =
    R"({"clients":[{"id":"old"}],"equipment":[{"id":"old"}],"products":[{"id":"old"}],"services":[{"id":"old"}],"serviceZones":[{"id":"old"}],"settings":{"name":"Acme"}})";

// The parameter is an unsigned char because toupper is undefined for negative char values. Digits
// and hyphens pass through unchanged, so an upper-cased id keeps its form.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

TEST_F(BackendTest, CatalogSaverWithoutBackendState) {
  // The id "x" is malformed too, so the message shows that the missing backend is noticed before
  // the id is looked at.
  Status saved = save_catalog(nullptr, "x", "[]", "services");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Backend state unavailable");
}

TEST_F(BackendTest, CatalogSaverAsksToSignInBeforeLookingAtItsArguments) {
  // The business is stored but no session is opened for it. Both the id and the catalog are bad,
  // and the answer must still be about signing in.
  add_business(kOwnerEmail, kStoredState);
  Status saved = save_catalog(backend_, "not an id", "not json", "services");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Please sign in");
}

// One call that must be refused, with its message. The placeholders are filled in by the test
// body, because the owner's id exists only once the business has been made.
struct RefusedCatalog {
  const char* label;
  std::string id;  // "{own}" stands for the signed-in business's id
  std::string catalog;
  std::string message;  // "{reader}" stands for the JSON reader's text of the catalog
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCatalog. Failures then show the label instead of a dump of the struct's bytes.
void PrintTo(const RefusedCatalog& c, std::ostream* out) { *out << c.label; }

// Each parameter runs as a test of its own with a fresh store, so no case sees what another left
// behind.
class CatalogRefused : public BackendTest, public ::testing::WithParamInterface<RefusedCatalog> {};

TEST_P(CatalogRefused, LeavesTheStoredStateAsItWas) {
  const RefusedCatalog& c = GetParam();
  Business owner = sign_in_owner(kStoredState);
  const std::string id = c.id == "{own}" ? owner.id : c.id;
  // Asking the reader itself for the expected text keeps the test independent of the reader's
  // wording; what it pins is that the saver passes that text on unaltered.
  const std::string message = c.message == "{reader}" ? read_json(c.catalog).error() : c.message;
  Status saved = save_catalog(backend_, id, c.catalog, "services");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), message);
  EXPECT_EQ(stored_state(owner.id), kStoredState);
}

// A well-formed id of another business gets the same message as a malformed one. In the last row
// the catalog alone nests 1 array, 1 object and 510 arrays, which makes 512 levels and can be
// read; placed as a member of the state's object it reaches 513 and is refused.
const RefusedCatalog kRefused[] = {
    {"id_without_hyphens", "0123456789abcdef0123456789abcdef", "[]", "Invalid Catalog"},
    {"id_of_37_bytes", "01234567-89ab-cdef-0123-456789abcdef0", "[]", "Invalid Catalog"},
    {"id_with_other_letters", "0123456g-89ab-cdef-0123-456789abcdef", "[]", "Invalid Catalog"},
    {"bad_id_before_bad_json", "short", "not json", "Invalid Catalog"},
    {"another_business", "01234567-89ab-cdef-0123-456789abcdef", "[]", "Invalid Catalog"},
    {"empty_catalog", "{own}", "", "{reader}"},
    {"not_json", "{own}", "[1,", "{reader}"},
    {"trailing_text", "{own}", "[] []", "{reader}"},
    {"readable_but_too_deep_once_placed", "{own}",
     R"([{"id":"s1","x":)" + std::string(510, '[') + std::string(510, ']') + "}]", "JSON nested deeper than 512 levels"},
};

// GoogleTest allows only letters, digits and underscores in these names, so labels must keep to
// them and be unique.
INSTANTIATE_TEST_SUITE_P(Saver, CatalogRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BackendTest, CatalogSaverStoresEachKindInItsOwnCollections) {
  struct Case {
    const char* kind;
    const char* catalog;
    const char* stored;
  };
  // Services and products are given as arrays, registry and people as objects of named
  // collections. The "ignored" entries belong to another kind's collections and must not reach the
  // state, while collections the catalog leaves out keep their "old" item.
  const Case cases[] = {
      {"services", R"([{"id":"s1"}])",
       R"({"clients":[{"id":"old"}],"equipment":[{"id":"old"}],"products":[{"id":"old"}],"serviceZones":[{"id":"old"}],"services":[{"id":"s1"}],"settings":{"name":"Acme"}})"},
      {"products", R"([{"id":"p1"},{"id":"old"}])",
       R"({"clients":[{"id":"old"}],"equipment":[{"id":"old"}],"products":[{"id":"p1"},{"id":"old"}],"serviceZones":[{"id":"old"}],"services":[{"id":"old"}],"settings":{"name":"Acme"}})"},
      {"registry", R"({"equipment":[{"id":"e1"}],"clients":["ignored"]})",
       R"({"clients":[{"id":"old"}],"equipment":[{"id":"e1"}],"products":[{"id":"old"}],"serviceZones":[{"id":"old"}],"services":[{"id":"old"}],"settings":{"name":"Acme"}})"},
      {"people", R"({"clients":[{"id":"c2"}],"services":["ignored"]})",
       R"({"clients":[{"id":"c2"}],"equipment":[{"id":"old"}],"products":[{"id":"old"}],"serviceZones":[{"id":"old"}],"services":[{"id":"old"}],"settings":{"name":"Acme"}})"},
  };
  Business owner = sign_in_owner(kStoredState);
  for (const Case& c : cases) {
    // Put back before each kind, because the expected texts assume that every other collection
    // still holds "old".
    ASSERT_TRUE(save_workspace_state(*backend_->database, owner.id, kStoredState).ok());
    Status saved = save_catalog(backend_, owner.id, c.catalog, c.kind);
    ASSERT_TRUE(saved.ok()) << c.kind << ": " << saved.error();
    EXPECT_EQ(stored_state(owner.id), c.stored) << c.kind;
  }
}

TEST_F(BackendTest, CatalogSaverPassesTheStoresRefusal) {
  Business owner = sign_in_owner(kStoredState);
  // An empty array is readable JSON and the id is the owner's, so the call passes the saver's own
  // checks and is refused only for the shape of a registry catalog.
  Status saved = save_catalog(backend_, upper(owner.id), "[]", "registry");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Invalid registry payload");
}

TEST_F(BackendTest, CatalogSaverTakesTheIdInEitherCaseForTheSignedInBusiness) {
  Business owner = sign_in_owner(kStoredState);
  ASSERT_TRUE(save_catalog(backend_, upper(owner.id), R"([{"id":"upper"}])", "services").ok());
  EXPECT_EQ(Json::parse(stored_state(owner.id))["services"], Json::array({Json{{"id", "upper"}}}));
}

TEST_F(BackendTest, CatalogSaverSizeLimitIsExactly128MiB) {
  Business owner = sign_in_owner(kStoredState);
  // JSON allows white space after a value, so "[]" followed by spaces is exactly kMaxCatalogBytes
  // long and still reads as an empty array. One more space then changes nothing but the size.
  std::string catalog(kMaxCatalogBytes, ' ');
  catalog[0] = '[';
  catalog[1] = ']';
  Status at_limit = save_catalog(backend_, owner.id, catalog, "services");
  ASSERT_TRUE(at_limit.ok()) << at_limit.error();
  EXPECT_EQ(Json::parse(stored_state(owner.id))["services"], Json::array());
  catalog.push_back(' ');
  Status over = save_catalog(backend_, owner.id, catalog, "products");
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "Invalid Catalog");
}

TEST_F(BackendTest, CatalogSaveOnThePoolAnswersLikeTheSaver) {
  Business owner = sign_in_owner(kStoredState);
  for (const auto& [catalog, expected] :
       std::vector<std::pair<std::string, Result<Json>>>{{R"([{"id":"pool"}])", Json(nullptr)}, {"[", read_json("[").failure()}}) {
    // Shared with the responder, so the promise outlives this test if the wait below times out and
    // the pool answers later.
    auto answer = std::make_shared<std::promise<Result<Json>>>();
    auto future = answer->get_future();
    save_catalog_on_pool(backend_, owner.id, catalog, "services",
                         IpcResponder([answer](Result<Json> result) { answer->set_value(std::move(result)); }));
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    Result<Json> result = future.get();
    ASSERT_EQ(result.ok(), expected.ok());
    if (result.ok()) {
      EXPECT_TRUE(result->is_null());
    } else {
      EXPECT_EQ(result.error(), expected.error());
    }
  }
  // The unreadable second catalog must have left the first one's service in place.
  EXPECT_EQ(Json::parse(stored_state(owner.id))["services"], Json::array({Json{{"id", "pool"}}}));
}

TEST_F(BackendTest, CatalogSaverFoldsThePendingChangesOnceTheyAreDue) {
  Business owner = sign_in_owner(kStoredState);
  Database& db = *backend_->database;
  // With no minimum size the changes are kept pending even for this small state, and a limit of
  // 100 is far above the three saves, so it is their size that makes the fold due.
  db.pending_changes_from_bytes = 0;
  db.max_pending_changes = 100;
  const Json large = {{"note", std::string(4000, 'n')}, {"products", Json::array()}, {"equipment", Json::array()},
                      {"serviceZones", Json::array()}};
  ASSERT_TRUE(save_workspace_state(db, owner.id, write_json(large)).ok());
  auto pending = [&] {
    // The store's lock is held for the read and released on return, so the polling below does not
    // keep the fold from running.
    std::lock_guard guard(db.lock);
    return read_stored_workspace(db, owner.id)->pending.count;
  };
  // Each save changes the one service: about 1,250 bytes of changes to a
  // state of about 5,300. The third takes them past half its size.
  const auto catalog = [](int save) { return write_json(Json::array({Json{{"id", std::string(1200, static_cast<char>('s' + save))}}})); };
  // Two saves come to about 2,500 bytes, still under half of 5,300 (2,650); a third brings about
  // 3,750. Every save uses another letter, 's', 't' and then 'u', so each one is a real change.
  for (int save = 0; save < 2; ++save) ASSERT_TRUE(save_catalog(backend_, owner.id, catalog(save), "services").ok());
  EXPECT_EQ(pending(), 2);
  ASSERT_TRUE(save_catalog(backend_, owner.id, catalog(2), "services").ok());
  // The fold may end after the save has answered, so the count is polled. The deadline turns a
  // fold that never comes into a failed check instead of a hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pending() != 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(Json::parse(stored_state(owner.id))["services"], Json::array({Json{{"id", std::string(1200, 'u')}}}));
}

// The state as the Workspace gives it, pending changes and all.
std::string current_state(Database& db, const std::string& business_id) {
  Result<CurrentStateText> current = current_state_text(db, business_id);
  if (!current) throw std::runtime_error(current.error());
  return current->text;
}

// The name of a view of it, handed out as the workspace read hands one out.
ViewName current_view(Database& db, const std::string& business_id) {
  Result<CurrentStateText> current = current_state_text(db, business_id);
  if (!current) throw std::runtime_error(current.error());
  return current->name;
}

TEST_F(BackendTest, CatalogChangesStoreWhatTheCatalogTextStores) {
  struct Case {
    const char* kind;
    const char* catalog;
    const char* changes;
  };
  // In "lists", a pair such as [0,1] takes over a piece of the held list and "put" adds new items,
  // in the order written. For products, [0,1] keeps "old" and "put" appends "p2"; for registry
  // nothing is taken over, so "old" goes. "set" gives a member's whole value, even one the state
  // lacked, such as roleSequence.
  const Case cases[] = {
      {"services", R"([{"id":"s1"}])", R"({"set":{"services":[{"id":"s1"}]}})"},
      {"products", R"([{"id":"old"},{"id":"p2"}])", R"({"lists":{"products":[[0,1],{"put":[{"id":"p2"}]}]}})"},
      {"registry", R"({"equipment":[{"id":"e1"}]})", R"({"lists":{"equipment":[{"put":[{"id":"e1"}]}]}})"},
      {"people", R"({"clients":[{"id":"c2"},{"id":"old"}],"roleSequence":3})",
       R"({"lists":{"clients":[{"put":[{"id":"c2"}]},[0,1]]},"set":{"roleSequence":3}})"},
  };
  Business owner = sign_in_owner(kStoredState);
  Database& db = *backend_->database;
  for (const Case& c : cases) {
    ASSERT_TRUE(save_workspace_state(db, owner.id, kStoredState).ok());
    ASSERT_TRUE(save_catalog(backend_, owner.id, c.catalog, c.kind).ok()) << c.kind;
    const std::string from_text = current_state(db, owner.id);

    ASSERT_TRUE(save_workspace_state(db, owner.id, kStoredState).ok());
    // Taken after the state is put back, since the changes must name the revision that is current
    // when they are sent.
    const ViewName held = current_view(db, owner.id);
    Result<ViewName> stored =
        save_catalog_changes(backend_, upper(owner.id), held.revision, held.view, Json::parse(c.changes), c.kind);
    ASSERT_TRUE(stored.ok()) << c.kind << ": " << stored.error();
    // The revision moves by one while the view keeps its name, so the caller can base its next
    // changes on the answer without reading the workspace again.
    EXPECT_EQ(stored->revision, held.revision + 1) << c.kind;
    EXPECT_EQ(stored->view, held.view) << c.kind;
    EXPECT_EQ(current_view(db, owner.id).revision, stored->revision) << c.kind;
    EXPECT_EQ(current_state(db, owner.id), from_text) << c.kind;
  }
}

TEST_F(BackendTest, CatalogChangesRefusedLeaveTheStoredStateAsItWas) {
  struct Case {
    const char* label;
    std::string id;  // "{own}" stands for the signed-in business's id
    const char* kind;
    Json revision;   // null stands for the held revision, a number for one before it
    Json view;       // null stands for the held view
    const char* changes;
    const char* message;
  };
  // The saver answers "Invalid Catalog" for a bad id, revision or view, for members outside the
  // kind and for any removal, even of the kind's own member. Changes that are malformed or do not
  // fit the list get the store's message: products holds one item, so [0,2] reaches past its end.
  const Case cases[] = {
      {"another business", "01234567-89ab-cdef-0123-456789abcdef", "services", nullptr, nullptr, R"({})",
       "Invalid Catalog"},
      {"revision not an integer", "{own}", "services", "1", nullptr, R"({})", "Invalid Catalog"},
      {"view not a text", "{own}", "services", nullptr, 7, R"({})", "Invalid Catalog"},
      {"another catalog's member", "{own}", "people", nullptr, nullptr, R"({"set":{"services":[]}})",
       "Invalid Catalog"},
      {"a member outside every catalog", "{own}", "registry", nullptr, nullptr, R"({"lists":{"settings":[]}})",
       "Invalid Catalog"},
      {"a member removed", "{own}", "products", nullptr, nullptr, R"({"remove":["products"]})", "Invalid Catalog"},
      {"changes of another form", "{own}", "services", nullptr, nullptr, R"({"set":[]})", "Invalid workspace state"},
      {"a piece outside the list", "{own}", "products", nullptr, nullptr, R"({"lists":{"products":[[0,2]]}})",
       "Invalid workspace state"},
      {"an unknown kind", "{own}", "orders", nullptr, nullptr, R"({"set":{"orders":[]}})", "Unknown catalog kind"},
      {"a revision passed", "{own}", "services", -1, nullptr, R"({"set":{"services":[]}})",
       "The workspace changed while this action ran. Please try again."},
      {"a view never handed out", "{own}", "services", nullptr, "0123456789abcdef", R"({"set":{"services":[]}})",
       "The workspace changed while this action ran. Please try again."},
  };
  Business owner = sign_in_owner(kStoredState);
  Database& db = *backend_->database;
  // Taken once for all cases: each refusal must leave text and revision alone, so nothing needs to
  // be put back between them.
  const std::string before = current_state(db, owner.id);
  const ViewName held = current_view(db, owner.id);
  for (const Case& c : cases) {
    const std::string id = c.id == "{own}" ? owner.id : c.id;
    // A number in the table only marks the case and is not sent itself: with revision 5 held, -1
    // sends 4. Any other value, such as the text "1", goes out as it stands.
    const Json revision = c.revision.is_null()     ? Json(held.revision)
                          : c.revision.is_number() ? Json(held.revision - 1)
                                                   : c.revision;
    const Json view = c.view.is_null() ? Json(held.view) : c.view;
    Result<ViewName> stored = save_catalog_changes(backend_, id, revision, view, Json::parse(c.changes), c.kind);
    ASSERT_FALSE(stored.ok()) << c.label;
    EXPECT_EQ(stored.error(), c.message) << c.label;
    const bool stale = std::string(c.message) == kStaleRevisionMessage;
    EXPECT_EQ(stored.failure().code, stale ? RefusalCode::stale : RefusalCode::none)
        << c.label << ": only a stale view is coded, as stale";
    EXPECT_EQ(current_state(db, owner.id), before) << c.label;
    // The revision is checked besides the text, to catch a save that stored an equal state.
    EXPECT_EQ(current_view(db, owner.id).revision, held.revision) << c.label;
  }
}

}  // namespace
}  // namespace quorin::testing
