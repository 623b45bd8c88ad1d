#pragma once
// The one HTTPS client of the program (libcurl): https only, certificates
// checked, redirects never followed, one request per call, a time limit for
// the whole exchange and a cap on the answer's size. Every exchange ends as
// cancelled, within about a second, once the program's end has begun
// (base/program_threads.h): a portal call never keeps the process alive after
// its window is gone.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
  // The whole exchange; zero: no limit (a watched transfer ends on a stall).
  std::chrono::milliseconds timeout{6000};
  // An answer announcing more is refused before its body is read; one that
  // brings more without announcing it is stopped there.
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

// Where an answer's body goes as it arrives, with the answer's status; false
// stops the transfer (the bytes could not be kept).
using AnswerSink = std::function<bool(long status, std::string_view bytes)>;

// What a long transfer is watched for, about once a second and as bytes come.
struct TransferWatch {
  // Fewer than `min_bytes_per_second` on average over a `stall_window` ends
  // the transfer as stalled; a zero window never does.
  size_t min_bytes_per_second = 0;
  std::chrono::milliseconds stall_window{0};
  // True ends the transfer as cancelled.
  std::function<bool()> cancelled;
};

enum class TransferEnd { answered, too_large, stalled, cancelled, unkept, failed };

struct TransferOutcome {
  TransferEnd end = TransferEnd::failed;
  long status = 0;
  std::string error;  // what failed, in libcurl's words, when not answered
};

// The request with its answer's body handed to `sink` piece by piece.
TransferOutcome https_transfer(const HttpsRequest& request, const AnswerSink& sink, const HttpsTrust& trust = {},
                               const TransferWatch& watch = {});

// The request with its answer's whole body kept, and how the transfer ended.
struct FetchedAnswer {
  TransferOutcome outcome;
  std::string body;
};
FetchedAnswer https_fetch(const HttpsRequest& request, const HttpsTrust& trust = {}, const TransferWatch& watch = {});

}  // namespace quorin
