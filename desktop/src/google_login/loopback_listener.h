#pragma once
// A one-purpose HTTP listener on the loopback address: it waits a short while
// for one request at a time, hands over its target, and answers it. Only
// processes of this computer can reach it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace quorin {

// A request head larger than this is refused (the longest authorization code
// accepted is 8,192 bytes).
inline constexpr size_t kMaxRequestHeadBytes = 32 * 1024;
// How long a connected client may take to send its whole request head.
inline constexpr std::chrono::milliseconds kRequestHeadTimeout{5000};

struct LoopbackResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// The target of a request head's first line, "METHOD target HTTP/x.y"; none
// when the line has no such target.
std::optional<std::string> loopback_request_target(std::string_view head);

class LoopbackListener {
 public:
  // Binds 127.0.0.1 on a free port. Fails with the system's error text.
  static Result<LoopbackListener> bind();

  LoopbackListener(LoopbackListener&& other) noexcept;
  LoopbackListener& operator=(LoopbackListener&& other) noexcept;
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  ~LoopbackListener();

  uint16_t port() const { return port_; }

  // Waits up to `wait` for a request. None when nobody came in time; the
  // request's target (path and query as sent) when one came, to be answered
  // with answer(). A client that sends no readable request head is answered
  // 400 here and counts as nobody. Fails when the listener itself fails.
  Result<std::optional<std::string>> next_request(std::chrono::milliseconds wait);

  // Answers the request last given by next_request and closes its connection.
  void answer(const LoopbackResponse& response);

 private:
  LoopbackListener(int socket, uint16_t port) : socket_(socket), port_(port) {}
  void close_client();

  int socket_ = -1;
  int client_ = -1;
  uint16_t port_ = 0;
};

}  // namespace quorin
