#pragma once
// The one HTTPS client of the program (libcurl): https only, certificates
// checked, redirects never followed, one request per call, a time limit for
// the whole exchange and a cap on the answer's size.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace quorin {

// Which certificate authorities the client trusts: the system's store, or
// (only ever set by tests) one extra authority file in its place.
struct HttpsTrust {
  std::optional<std::filesystem::path> authority_file;
};

struct HttpsRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::milliseconds timeout{6000};
  size_t max_answer_bytes = 64 * 1024 * 1024;
};

struct HttpsResponse {
  long status = 0;
  std::string body;
};

// An answer of any status, or the transport's failure (name resolution,
// connection, TLS, time-out, an answer over the size cap, a non-https
// address) with libcurl's own words.
Result<HttpsResponse> https_request(const HttpsRequest& request, const HttpsTrust& trust = {});

}  // namespace quorin
