/*
 * Runs https_request against a local HTTPS server whose handler chooses the reply by path. The
 * client succeeds only when it is handed the test authority, which the certificates made for this
 * run provide. A completed exchange counts as success whatever its status, while timeouts,
 * oversized answers, broken connections and plain http come back as failures. The last test ends
 * the program's threads for the whole process, so no later request in that process can be relied
 * on.
 */
#include "net/https_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/program_threads.h"

#include "support/https_server.h"

namespace quorin {
namespace {

using testing::HttpsServer;
using testing::ReceivedRequest;
using testing::Reply;

// Made once per process on first use, so that the servers and the trust given to the client share
// the same authority.
const testing::TestCertificates& certificates() {
  static const auto files = testing::make_test_certificates(std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "certs");
  return files;
}

HttpsTrust trusted() { return HttpsTrust{certificates().authority}; }

TEST(HttpsClient, PostsWithHeadersAndReadsAnyStatus) {
  HttpsServer server(certificates(), [](const ReceivedRequest& request) {
    return Reply{request.path == "/missing" ? 404 : 200, "{\"echo\":" + request.body + "}"};
  });
  HttpsRequest request;
  request.method = "POST";
  request.url = server.base_url() + "/api/x?y=1";
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer t"}};
  request.body = "{\"a\":1}";
  auto answer = https_request(request, trusted());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "{\"echo\":{\"a\":1}}");
  // at(0) throws if the server received nothing. Header names are looked up in lower case, though
  // they were sent capitalised.
  auto seen = server.requests().at(0);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/api/x?y=1");
  EXPECT_EQ(seen.headers["authorization"], "Bearer t");
  EXPECT_EQ(seen.headers["content-type"], "application/json");
  // An Expect header would ask the server for an interim answer before the body is sent.
  EXPECT_EQ(seen.headers.count("expect"), 0u);

  request.url = server.base_url() + "/missing";
  EXPECT_EQ(https_request(request, trusted())->status, 404);
}

TEST(HttpsClient, RefusesWhatItMustNotTrustOrFollow) {
  HttpsServer server(certificates(), [](const ReceivedRequest& request) {
    // The reply comes after 1500 ms, well past the 300 ms the client is given below.
    if (request.path == "/slow") return Reply{200, "{}", "application/json", std::chrono::milliseconds(1500)};
    if (request.path == "/big") return Reply{200, std::string(2048, 'x')};
    if (request.path == "/hang-up") return Reply{200, "", "", {}, true};
    return Reply{302, ""};
  });
  HttpsRequest request;
  request.url = server.base_url() + "/redirect";
  EXPECT_EQ(https_request(request, trusted())->status, 302) << "a redirect is an answer, never followed";
  // A followed redirect would have shown up as a second request.
  EXPECT_EQ(server.requests().size(), 1u);

  EXPECT_FALSE(https_request(request).ok()) << "the test authority is not trusted by default";

  request.url = server.base_url() + "/slow";
  request.timeout = std::chrono::milliseconds(300);
  EXPECT_FALSE(https_request(request, trusted()).ok());

  // The request object is reused, so the short timeout must be lifted first; otherwise it could be
  // the cause of the failures that follow. The 2048-byte answer then breaks the 1024-byte limit.
  request.timeout = std::chrono::milliseconds(6000);
  request.url = server.base_url() + "/big";
  request.max_answer_bytes = 1024;
  EXPECT_FALSE(https_request(request, trusted()).ok());

  request.url = server.base_url() + "/hang-up";
  EXPECT_FALSE(https_request(request, trusted()).ok());

  request.url = "http://127.0.0.1:1/";
  auto plain = https_request(request, trusted());
  ASSERT_FALSE(plain.ok());
  // The exact text tells a refusal of the scheme apart from a connection that merely failed.
  EXPECT_EQ(plain.error(), "Only https addresses can be requested");
}

// Once the program's end begins, an exchange under way ends rather than keep
// the process alive: the answer held back here never comes. The end is the
// process's own, so this test runs in a process of its own (as ctest runs
// each).
TEST(HttpsClient, AnExchangeUnderWayEndsWithTheProgram) {
  HttpsServer server(certificates(), [](const ReceivedRequest&) {
    Reply reply{200, "{}"};
    reply.gate = "held";
    return reply;
  });
  HttpsRequest request;
  request.url = server.base_url() + "/held";
  // Far longer than the ender needs, so that it is the program's end and not the timeout that
  // breaks off the exchange.
  request.timeout = std::chrono::minutes(2);
  // Waits until the server is holding the request, so that the end begins while the exchange is
  // under way and not before it.
  std::thread ender([&server] {
    while (server.waiting_at("held") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    (void)program_threads().end(std::chrono::milliseconds(0));
  });
  auto answer = https_request(request, trusted());
  // The thread uses the server by reference, and destroying a thread that has not been joined
  // would terminate the process.
  ender.join();
  EXPECT_FALSE(answer.ok()) << "the held answer came";
}

}  // namespace
}  // namespace quorin
