#pragma once
// A small HTTPS server on 127.0.0.1 for tests: it plays the portal, the
// update feed or any other peer. Each connection carries one request, which a
// handler answers; every request is recorded. An answer can stop part way at
// a gate and go on once the test opens it: a slow download, held until the
// test is ready, or a stalled one, never opened.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/test_certificates.h"

namespace quorin::testing {

struct ReceivedRequest {
  std::string method;
  std::string path;  // with its query, as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::chrono::milliseconds delay{0};  // wait before answering
  bool hang_up = false;                // close the connection without an answer
  std::vector<std::pair<std::string, std::string>> headers;  // beside Content-Type and Content-Length
  // Content-Length sent in place of the body's own size.
  std::optional<unsigned long long> announced_length;
  // No Content-Length at all: the body ends when the connection closes.
  bool unannounced = false;
  // After `gate_after` bytes of the body, wait until the gate of this name is
  // opened (or the client hangs up, or the server stops).
  std::string gate;
  size_t gate_after = 0;
};

class HttpsServer {
 public:
  using Handler = std::function<Reply(const ReceivedRequest&)>;

  HttpsServer(const TestCertificates& certificates, Handler handler);
  ~HttpsServer();

  // "https://127.0.0.1:<port>"
  std::string base_url() const;
  std::vector<ReceivedRequest> requests() const;
  // Lets every answer waiting at the gate go on, and those that reach it later.
  void open_gate(const std::string& name);
  // How many answers wait at the gate now.
  size_t waiting_at(const std::string& name) const;

 private:
  void serve();
  void answer(int connection);
  // False when the client hung up or the server stops first.
  bool wait_at_gate(const std::string& name, int connection);

  Handler handler_;
  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  int port_ = 0;
  bool stopping_ = false;
  mutable std::mutex mutex_;
  std::condition_variable gate_opened_;
  std::set<std::string> open_gates_;
  std::multiset<std::string> waiting_;
  std::vector<ReceivedRequest> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace quorin::testing
