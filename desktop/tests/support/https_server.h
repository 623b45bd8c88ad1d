#pragma once
// A small HTTPS server on 127.0.0.1 for tests: it plays the portal, the
// update feed or any other peer. Each connection carries one request, which a
// handler answers; every request is recorded.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
};

class HttpsServer {
 public:
  using Handler = std::function<Reply(const ReceivedRequest&)>;

  HttpsServer(const TestCertificates& certificates, Handler handler);
  ~HttpsServer();

  // "https://127.0.0.1:<port>"
  std::string base_url() const;
  std::vector<ReceivedRequest> requests() const;

 private:
  void serve();
  void answer(int connection);

  Handler handler_;
  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  int port_ = 0;
  bool stopping_ = false;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace quorin::testing
