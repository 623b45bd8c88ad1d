// The commands that reach the stored workspace, with the device owner signed
// in: the four catalog saves answer inside the handler and each stores only
// its own catalog; generate_pdf answers the document's name and bytes.

#include <gtest/gtest.h>

#include <future>

#include "base/encoding.h"
#include "commands/temp_folder.h"
#include "db/store.h"
#include "main/command_table.h"
#include "main/device_owner.h"
#include "main/owner_session.h"
#include "owner/device_owner_record.h"

namespace quorin {
namespace {

constexpr const char* kOwner = "owner@example.org";
constexpr const char* kInstallation = "installation-under-test";

class SignedInCommands : public ::testing::Test {
 protected:
  // The backend needs the opened database and the portal, so both are made first, and registration
  // comes last. A failed open stops here, before the database result is dereferenced.
  void SetUp() override {
    auto database = open_database(folder_.path / "data");
    ASSERT_TRUE(database.ok()) << database.error();
    auto portal = std::make_shared<PortalState>();
    portal->installation_id = kInstallation;
    portal->vendor_dir = folder_.path / "maker";
    std::filesystem::create_directories(portal->vendor_dir);
    backend_ = make_backend_state("1.0.0", *database, portal, folder_.path / "data");
    register_backend_state(backend_);
  }
  // Runs before the fixture's members are destroyed, so the registration is withdrawn while the
  // temporary folder still exists.
  void TearDown() override { register_backend_state(nullptr); }

  // Signing in takes three steps that must agree: a business row for kOwner, an owner record
  // binding kOwner to the installation id that SetUp gave the portal, and a session for that
  // business. The checks are EXPECT because ASSERT can't be used in a function that returns a
  // value.
  Business sign_in(const Json& state) {
    auto business = create_business(*backend_->database, new_uuid(), kOwner, "Owner",
                                    "00112233445566778899aabbccddeeff", "", write_json(state), 0, 1);
    EXPECT_TRUE(business.ok());
    EXPECT_TRUE(bind_device_owner(device_owner_record_path(*backend_), kInstallation, kOwner).ok());
    EXPECT_TRUE(create_session(*backend_, *business, std::nullopt).ok());
    return *business;
  }

  // Reads the row from the database again on each call, so the tests compare what was really
  // stored and not what a command answered.
  Json stored_state(const std::string& id) {
    auto business = get_business(*backend_->database, id);
    return Json::parse((*business)->state);
  }

  // Invokes and waits for the answer; `inside` tells whether it came before
  // the handler returned.
  Result<Json> invoke(const std::string& command, Json args, bool* inside = nullptr) {
    // The promise turns the responder's callback into something the test can wait for, on
    // whichever thread the answer comes.
    std::promise<Result<Json>> promise;
    auto future = promise.get_future();
    IpcCall call;
    call.command = command;
    call.args = std::move(args);
    call.window_label = "main";
    EXPECT_TRUE(
        invoke_command(services_, call, IpcResponder([&](Result<Json> r) { promise.set_value(std::move(r)); })));
    // A zero-second wait only polls: ready means the answer was already there when invoke_command
    // had returned.
    if (inside) *inside = future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    // The limit turns an answer that never comes into a failed result, so the test reports it and
    // doesn't hang.
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return fail("no answer");
    return future.get();
  }

  // Declared first and so destroyed last: the folder is removed only after the fixture has let go
  // of its backend and services.
  testing::TempFolder folder_;
  std::shared_ptr<BackendState> backend_;
  std::shared_ptr<CommandServices> services_ = std::make_shared<CommandServices>();
};

// Runs the four saves one after another on the same business, so later rounds also show that
// catalogs stored earlier survive.
TEST_F(SignedInCommands, EachCatalogCommandStoresItsOwnCatalog) {
  Json state = {{"settings", {{"name", "Acme"}}},
                {"services", Json::array()},
                {"products", Json::array()},
                {"equipment", Json::array()},
                {"clients", Json::array()}};
  Business business = sign_in(state);
  struct Case {
    const char* command;
    Json catalog;
    const char* member;
    Json stored;
  };
  // The services and products are sent as bare arrays, while the registry and people catalogs are
  // objects that hold the array under a member name. All four end up as a bare array under that
  // member of the state.
  const Case cases[] = {
      {"save_service_catalog", Json::array({{{"id", "s1"}}}), "services", Json::array({{{"id", "s1"}}})},
      {"save_product_catalog", Json::array({{{"id", "p1"}}}), "products", Json::array({{{"id", "p1"}}})},
      {"save_registry", {{"equipment", {{{"id", "e1"}}}}}, "equipment", Json::array({{{"id", "e1"}}})},
      {"save_people_catalog", {{"clients", {{{"id", "c1"}}}}}, "clients", Json::array({{{"id", "c1"}}})},
  };
  for (const auto& test : cases) {
    Json before = stored_state(business.id);
    bool inside = false;
    // The catalog travels as JSON text inside a string argument, not as a nested JSON value.
    auto answer = invoke(test.command, {{"businessId", business.id}, {"catalog", write_json(test.catalog)}}, &inside);
    ASSERT_TRUE(answer.ok()) << test.command << ": " << answer.error();
    EXPECT_EQ(*answer, Json(nullptr));
    EXPECT_FALSE(inside) << test.command << " held up the window's thread";
    Json after = stored_state(business.id);
    EXPECT_EQ(after[test.member], test.stored) << test.command;
    // Putting the old member back leaves only unwanted changes to be found. After
    // save_service_catalog, for example, services goes from one entry back to the empty array, and
    // the whole state must then equal the one read before the save.
    after[test.member] = before[test.member];
    EXPECT_EQ(after, before) << test.command << " changed another catalog";
  }
  // A lone opening brace is not complete JSON, so the save must be refused with some message; the
  // wording is left open.
  auto refused = invoke("save_registry", {{"businessId", business.id}, {"catalog", "{"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_FALSE(refused.error().empty());
}

// Covers the other form of a catalog save: in place of a whole catalog, the call names the
// revision and view it started from and lists the changes to make.
TEST_F(SignedInCommands, CatalogCommandTakesChangesInANamedView) {
  Business business = sign_in({{"settings", {{"name", "Acme"}}},
                               {"products", Json::array()},
                               {"equipment", Json::array()},
                               {"serviceZones", Json::array()}});
  auto current = current_state_text(*backend_->database, business.id);
  ASSERT_TRUE(current.ok()) << current.error();
  // The starting state has no clients member, so this also shows that a set can add one.
  const Json changes = {{"set", {{"clients", {{{"id", "c1"}}}}}}};
  const Json args = {{"businessId", business.id},
                     {"revision", current->name.revision},
                     {"view", current->name.view},
                     {"changes", changes}};
  auto answer = invoke("save_people_catalog", args);
  ASSERT_TRUE(answer.ok()) << answer.error();
  // The save moves the revision on by exactly one and keeps the view, which gives the caller the
  // name to use for its next change.
  EXPECT_EQ(*answer, Json({{"revision", current->name.revision + 1}, {"view", current->name.view}}));
  EXPECT_EQ(stored_state(business.id)["clients"], Json::array({{{"id", "c1"}}}));
  // The same arguments still carry the first revision, which the save above has just replaced, so
  // the second call must be refused and not applied again.
  auto stale = invoke("save_people_catalog", args);
  ASSERT_FALSE(stale.ok());
  EXPECT_EQ(stale.error(), "The workspace changed while this action ran. Please try again.");
}

TEST_F(SignedInCommands, GeneratePdfAnswersNameAndBytes) {
  // The length is given because the text holds a zero byte, at which a plain C string would end: 9
  // bytes up to the newline, then 0xff and 0x00, then 7 for the last word and its space, 18 in
  // all.
  const std::string pdf("%PDF-1.4\n\xff\x00 report", 18);
  Json state = {{"orders", {{{"id", "wo-1"}, {"number", "WO-0001"}, {"report", to_base64(pdf)}}}}};
  sign_in(state);
  bool inside = true;
  auto answer = invoke("generate_pdf", {{"docType", "report"}, {"param", "wo-1"}}, &inside);
  ASSERT_TRUE(answer.ok()) << answer.error();
  Json bytes = Json::array();
  // Going through unsigned char makes the byte 0xff the number 255; a signed char would give -1.
  for (unsigned char byte : pdf) bytes.push_back(byte);
  // The answer is an array of two elements, the file name built from the order's number and the
  // decoded report as a list of numbers.
  EXPECT_EQ(*answer, (Json{"WO-0001.pdf", bytes}));

  struct Case {
    Json args;
    const char* message;
  };
  // The first two rows have well-formed arguments that name an unknown type or an order that isn't
  // there. The last two are wrong in the arguments themselves: one is missing, and a number is not
  // converted to a string.
  const Case cases[] = {
      {{{"docType", "letter"}, {"param", "wo-1"}}, "Unknown document type"},
      {{{"docType", "report"}, {"param", "wo-2"}}, "Generate the service report first"},
      {{{"param", "wo-1"}}, "Command generate_pdf: argument docType is missing"},
      {{{"docType", "report"}, {"param", 1}}, "Command generate_pdf: argument param must be a string"},
  };
  for (const auto& test : cases) {
    auto refused = invoke("generate_pdf", test.args);
    ASSERT_FALSE(refused.ok()) << test.message;
    EXPECT_EQ(refused.error(), test.message);
  }
}

// Nothing calls sign_in here, so neither session nor order exists. The message shows that the
// session is checked before the document is looked up.
TEST_F(SignedInCommands, GeneratePdfNeedsTheOwnersSession) {
  auto refused = invoke("generate_pdf", {{"docType", "report"}, {"param", "wo-1"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Please sign in");
}

}  // namespace
}  // namespace quorin
