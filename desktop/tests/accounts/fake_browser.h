#pragma once
// The system browser as the Google sign-in tests see it: it reads Google's
// consent address, lets the fake Google consent issue a code for the
// attempt's PKCE challenge, and is sent back to the program's loopback
// callback, on its own thread like a real browser.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"

namespace quorin::testing {

// A plain HTTP GET to 127.0.0.1.
struct LoopbackAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};
LoopbackAnswer loopback_get(int port, const std::string& target);

// The query parameters of an address, form-decoded.
std::map<std::string, std::string> query_parameters(const std::string& url);

class FakeBrowser {
 public:
  // What the browser does with a consent address: given its parameters and
  // the redirect address's port, it visits the program's loopback listener.
  using Visit = std::function<void(const std::map<std::string, std::string>& parameters, int port,
                                   FakeBrowser& browser)>;

  explicit FakeBrowser(Visit visit) : visit_(std::move(visit)) {}
  ~FakeBrowser();

  // The opener handed to the Google sign-in.
  Status open(const std::string& url);

  // Records an answer the program's listener gave.
  void record(const LoopbackAnswer& answer);
  std::vector<std::string> opened() const;
  std::vector<LoopbackAnswer> answers() const;
  // Waits until the visits started so far have ended.
  void finish();

 private:
  Visit visit_;
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  std::vector<LoopbackAnswer> answers_;
  std::vector<std::thread> visits_;
};

}  // namespace quorin::testing
