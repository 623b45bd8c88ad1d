/*
 * Tests the loopback HTTP listener over real sockets. next_request blocks until a request, a
 * refusal or its time limit, so clients run in std::async while the test thread listens. A success
 * without a value means there is nothing to handle; a value is the request target, which the test
 * then answers with answer(). The last test reads the kernel's socket table to see which address
 * is bound.
 */
#include "google_login/loopback_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>

#include "accounts/fake_browser.h"

namespace quorin {
namespace {

// Sends raw bytes to the listener and gives what comes back.
std::string exchange_raw(int port, const std::string& bytes) {
  int connection = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "";
  // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
  // the test program.
  send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[1024];
  // Reads until the other side closes or fails, so the listener has to close the connection after
  // its reply for this to return.
  for (ssize_t got; (got = recv(connection, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, got);
  close(connection);
  return reply;
}

TEST(LoopbackListener, AnswersAMalformedRequest400AndWaitsOnForTheNext) {
  Result<LoopbackListener> listener = LoopbackListener::bind();
  ASSERT_TRUE(listener.ok()) << listener.error();
  int port = listener->port();
  EXPECT_EQ(listener->next_request(std::chrono::milliseconds(50))->has_value(), false) << "nobody came";

  auto garbage = std::async(std::launch::async, [port] { return exchange_raw(port, "hello\r\n\r\n"); });
  Result<std::optional<std::string>> first = listener->next_request(std::chrono::milliseconds(2000));
  ASSERT_TRUE(first.ok());
  // The listener sends the 400 itself; no call to answer() is made, and the caller just sees no
  // request.
  EXPECT_FALSE(first->has_value());
  EXPECT_TRUE(garbage.get().starts_with("HTTP/1.1 400 "));

  auto browser = std::async(std::launch::async, [port] { return testing::loopback_get(port, "/api/google/callback?state=a%20b"); });
  Result<std::optional<std::string>> second = listener->next_request(std::chrono::milliseconds(2000));
  ASSERT_TRUE(second.ok() && second->has_value());
  // The target comes through still escaped, so decoding is left to the callback parser.
  EXPECT_EQ(**second, "/api/google/callback?state=a%20b");
  listener->answer(LoopbackResponse{200, {{"Content-Type", "text/html; charset=utf-8"}}, "<p>done</p>"});
  testing::LoopbackAnswer answer = browser.get();
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.headers["content-type"], "text/html; charset=utf-8");
  EXPECT_EQ(answer.body, "<p>done</p>");
}

// A client that sends its request head a byte at a time, for longer than a
// head may take in all, is given up on while it still sends.
TEST(LoopbackListener, ARequestHeadThatTricklesInIsGivenUpWithinOneTimeLimit) {
  Result<LoopbackListener> listener = LoopbackListener::bind();
  ASSERT_TRUE(listener.ok()) << listener.error();
  const int port = listener->port();
  // Tells the client thread that next_request has returned, so it can report whether it was still
  // sending at that moment.
  std::promise<void> given_up;
  std::shared_future<void> given_up_seen = given_up.get_future().share();
  auto trickle = std::async(std::launch::async, [port, given_up_seen] {
    int connection = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    // A byte every half second for three times the head's whole time limit.
    const std::string head = "GET /api/google/callback HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    bool still_sending = false;
    // Six half-second rounds per second of limit: a limit of 2 seconds would give 12 rounds, or 6
    // seconds of sending. Running out of rounds leaves still_sending false and fails the test.
    for (size_t sent = 0; sent < 6 * (kRequestHeadTimeout / std::chrono::seconds(1)); ++sent) {
      if (given_up_seen.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready) {
        still_sending = true;
        break;
      }
      // The head has 54 bytes, so at two a second it takes 27 seconds to complete, well past the 5
      // seconds next_request is given below.
      send(connection, &head[sent % head.size()], 1, MSG_NOSIGNAL);
    }
    close(connection);
    return still_sending;
  });
  Result<std::optional<std::string>> request = listener->next_request(std::chrono::seconds(5));
  // Must follow next_request directly: the client takes this signal as proof that the listener
  // gave up first.
  given_up.set_value();
  ASSERT_TRUE(request.ok());
  EXPECT_FALSE(request->has_value());
  EXPECT_TRUE(trickle.get()) << "the listener waited for as long as the client sent";
}

TEST(LoopbackListener, ListensOnTheLoopbackAddressOnly) {
  Result<LoopbackListener> listener = LoopbackListener::bind();
  ASSERT_TRUE(listener.ok());
  char port[8];
  // The kernel table shows ports as four upper-case hexadecimal digits, so 8080 would be 1F90.
  std::snprintf(port, sizeof port, "%04X", listener->port());
  std::ifstream sockets("/proc/net/tcp");
  std::vector<std::string> local_addresses;
  for (std::string line; std::getline(sockets, line);) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    // State 0A is LISTEN, which leaves out connections that merely use the same port. The table's
    // heading line fails this test as well.
    if (local.ends_with(std::string(":") + port) && state == "0A") local_addresses.push_back(local);
  }
  EXPECT_EQ(local_addresses, std::vector<std::string>{std::string("0100007F:") + port});
}

}  // namespace
}  // namespace quorin
