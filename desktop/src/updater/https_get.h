#pragma once
// The updater's own HTTPS client (libcurl): GET only, HTTPS only, certificate
// and host checks on, redirects not followed (a redirect is answered as its
// status), a time limit for the whole exchange and a size limit for the body.

#include <chrono>
#include <cstddef>
#include <string>

#include "base/result.h"

namespace quorin {

struct HttpsOptions {
  std::chrono::milliseconds timeout{15'000};
  size_t max_body_bytes = 1 << 20;
  // Certificate authorities to trust instead of the system's; empty in the
  // program. Tests pass the authority of their loopback server.
  std::string ca_file;
};

struct HttpsAnswer {
  long status = 0;
  std::string body;
};

// Fails with the transport's own text when no complete answer arrives (also
// for an address that is not "https://", and for a body over the limit).
Result<HttpsAnswer> https_get(const std::string& url, const HttpsOptions& options);

// True when the text parses as an absolute URL; `scheme` gets its scheme in
// lower case.
bool parse_url_scheme(const std::string& url, std::string& scheme);

}  // namespace quorin
