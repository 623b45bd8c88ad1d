/*
 * Checks portal_request on its own: how it turns an HTTP answer into JSON or one message for the
 * user, which addresses it refuses, what it puts on the wire, how long it waits and whom it
 * trusts. Each test starts a local HTTPS server with a scripted reply and passes it through
 * portal_at. Failures of the connection, a timeout and an untrusted certificate all end in the
 * same "Unable to reach" message, so those tests differ in how they set up the server or the
 * trust.
 */
#include "portal/portal_request.h"

#include <gtest/gtest.h>

#include "accounts/portal_fixture.h"
#include "support/https_server.h"

namespace quorin {
namespace {

using testing::HttpsServer;
using testing::ReceivedRequest;
using testing::Reply;

struct AnswerCase {
  const char* name;
  Reply reply;
  std::optional<std::string> message;  // none: the call succeeds
};

TEST(PortalRequest, ReducesEveryAnswerToItsJsonOrTheUsersMessage) {
  // For a failing status the message is the error member if it is text, else the status member if
  // it is text, else "unavailable" for 502, 503 and 504, else the general message with the code.
  // So {"error":5,"status":"broken"} under 500 gives "broken". An empty error text still counts as
  // text and gives an empty message. Under 200, 201 and 302 the body must be JSON, and the boolean
  // false in success is a refusal, while the text "false" is not.
  const std::vector<AnswerCase> cases = {
      {"503 page", {503, "<html>down</html>", "text/html"}, "The Quorin portal is unavailable (HTTP 503)."},
      {"502 empty", {502, ""}, "The Quorin portal is unavailable (HTTP 502)."},
      {"504 json without texts", {504, R"({"success":false})"}, "The Quorin portal is unavailable (HTTP 504)."},
      {"404 page", {404, "<html>missing</html>", "text/html"}, "Portal request failed (404)"},
      {"500 error not text", {500, R"({"error":5})"}, "Portal request failed (500)"},
      {"401 error text beats success", {401, R"({"success":true,"error":"Session expired"})"}, "Session expired"},
      {"429 status text", {429, R"({"status":"rate_limited"})"}, "rate_limited"},
      {"500 error not text, status text", {500, R"({"error":5,"status":"broken"})"}, "broken"},
      {"400 empty error text", {400, R"({"error":""})"}, ""},
      {"503 error text", {503, R"({"error":"Maintenance until noon"})"}, "Maintenance until noon"},
      {"200 not json", {200, "<html>ok</html>", "text/html"}, "The portal returned an unreadable response (HTTP 200)."},
      {"201 empty", {201, ""}, "The portal returned an unreadable response (HTTP 201)."},
      {"302 redirect", {302, ""}, "The portal returned an unreadable response (HTTP 302)."},
      {"200 refused bare", {200, R"({"success":false})"}, "Portal request failed"},
      {"200 refused empty error", {200, R"({"success":false,"error":""})"}, ""},
      {"200 refused status", {200, R"({"success":false,"status":"pending_review"})"}, "pending_review"},
      {"200 refused error", {200, R"({"success":false,"error":"Account disabled","status":"x"})"}, "Account disabled"},
      {"200 success as text", {200, R"({"success":"false"})"}, std::nullopt},
      {"200 no success", {200, R"({"user":{}})"}, std::nullopt},
      {"200 array", {200, "[1,2]"}, std::nullopt},
      {"hang-up", {200, "", "", {}, true}, "Unable to reach the Quorin portal. Check your connection and try again."},
  };
  for (const AnswerCase& c : cases) {
    HttpsServer server(testing::test_certificates(), [&](const ReceivedRequest&) { return c.reply; });
    Result<Json> answer =
        portal_request(testing::portal_at(server.base_url()), "/api/kvt/x", Json::object(), std::nullopt,
                       testing::test_trust());
    // A message stands for an expected failure; the ASSERT keeps error() from being read on a
    // success.
    if (c.message) {
      ASSERT_FALSE(answer.ok()) << c.name;
      EXPECT_EQ(answer.error(), *c.message) << c.name;
    } else {
      ASSERT_TRUE(answer.ok()) << c.name << ": " << answer.error();
      // The bodies of the succeeding cases are written compactly, so writing the parsed answer
      // again must give the same text back. This shows that the whole answer is returned, not a
      // part of it.
      EXPECT_EQ(write_json(*answer), c.reply.body) << c.name;
    }
  }
}

TEST(PortalRequest, RefusesAnAddressThatIsNotHttpsWithoutSending) {
  HttpsServer server(testing::test_certificates(), [](const ReceivedRequest&) { return Reply{200, "{}"}; });
  std::string port_and_host = server.base_url().substr(8);
  // The prefix is compared exactly: capitals, a leading space or a missing slash are enough to be
  // refused, and an empty address has its own message.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Portal URL is not configured"},
      {"http://" + port_and_host, "Portal requires HTTPS"},
      {"HTTPS://" + port_and_host, "Portal requires HTTPS"},
      {"https:/", "Portal requires HTTPS"},
      {" https://" + port_and_host, "Portal requires HTTPS"},
  };
  for (const auto& [base, message] : cases) {
    Result<Json> answer = portal_request(testing::portal_at(base), "/api/kvt/x", Json::object(), std::nullopt,
                                         testing::test_trust());
    ASSERT_FALSE(answer.ok()) << base;
    EXPECT_EQ(answer.error(), message) << base;
  }
  // This is the real proof that nothing was sent; the messages alone would not show it.
  EXPECT_TRUE(server.requests().empty());
}

TEST(PortalRequest, PostsCompactJsonWithTheBearerTokenOnlyWhenGiven) {
  HttpsServer server(testing::test_certificates(), [](const ReceivedRequest&) { return Reply{200, "{}"}; });
  // The path is appended to the base, so a base with a path of its own gives
  // "/prefix/api/kvt/profile".
  PortalState portal = testing::portal_at(server.base_url() + "/prefix");
  // The members are given out of order and with a null, so the body below shows that keys are
  // written sorted, without spaces, and that null is kept.
  Json body = {{"b", 1}, {"a", {{"z", true}, {"y", nullptr}}}};
  ASSERT_TRUE(portal_request(portal, "/api/kvt/profile", body, std::string("tok en"), testing::test_trust()).ok());
  ASSERT_TRUE(portal_request(portal, "/api/kvt/auth/login", body, std::nullopt, testing::test_trust()).ok());

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/prefix/api/kvt/profile");
  EXPECT_EQ(requests[0].body, R"({"a":{"y":null,"z":true},"b":1})");
  EXPECT_EQ(requests[0].headers["content-type"], "application/json");
  EXPECT_EQ(requests[0].headers["authorization"], "Bearer tok en");
  // Uses count because indexing would add an empty header and hide the difference between absent
  // and empty.
  EXPECT_EQ(requests[1].headers.count("authorization"), 0u);
}

TEST(PortalRequest, GivesUpOnAPortalThatDoesNotAnswerWithinSixSeconds) {
  // The answer itself would be accepted, but it comes 800 ms after the six seconds are over, so
  // the waiting time alone decides. The test therefore takes several seconds to run.
  HttpsServer server(testing::test_certificates(), [](const ReceivedRequest&) {
    return Reply{200, R"({"success":true})", "application/json", std::chrono::milliseconds(6800)};
  });
  Result<Json> answer = portal_request(testing::portal_at(server.base_url()), "/api/kvt/auth/login",
                                       Json::object(), std::nullopt, testing::test_trust());
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Unable to reach the Quorin portal. Check your connection and try again.");
}

TEST(PortalRequest, DoesNotTrustTheTestAuthorityByDefault) {
  HttpsServer server(testing::test_certificates(), [](const ReceivedRequest&) { return Reply{200, "{}"}; });
  // The trust argument is left out on purpose. The server and its answer are the same as in tests
  // that succeed, so the failure comes from the certificate's authority, which the default does
  // not accept.
  Result<Json> answer =
      portal_request(testing::portal_at(server.base_url()), "/api/kvt/auth/login", Json::object(), std::nullopt);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Unable to reach the Quorin portal. Check your connection and try again.");
}

}  // namespace
}  // namespace quorin
