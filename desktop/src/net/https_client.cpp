/*
 * Performs one HTTPS exchange through libcurl and reports how it ended. https_transfer shares a
 * Transfer record with two callbacks: `arrived` passes body bytes to the sink within the size
 * limit, and `watched` looks for a cancel, the program's end or a stall. A callback notes its
 * reason in the record before stopping, since libcurl's own code would say only that a callback
 * ended the transfer. https_fetch gathers the body in memory, and https_request turns every end
 * but an answer into a failure.
 */
#include "net/https_client.h"

#include <curl/curl.h>

#include <mutex>

#include "base/program_threads.h"

namespace quorin {
namespace {

// The pointers are borrowed from https_transfer's arguments and locals, which outlive the blocking
// perform call that runs the callbacks.
struct Transfer {
  CURL* curl = nullptr;
  const AnswerSink* sink = nullptr;
  const TransferWatch* watch = nullptr;
  size_t limit = 0;
  size_t received = 0;
  std::optional<TransferEnd> stopped;
  // The start of the stall window now running, and the bytes received by then.
  std::chrono::steady_clock::time_point window_start = std::chrono::steady_clock::now();
  size_t window_bytes = 0;
};

size_t arrived(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  // Checked before the sink sees the bytes, so a chunk that would pass the limit is dropped whole:
  // with a limit of 100 and 90 received, 10 more are kept and 20 are refused.
  if (transfer->received + bytes > transfer->limit) {
    transfer->stopped = TransferEnd::too_large;
    return 0;  // makes libcurl stop with a write error
  }
  long status = 0;
  curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
  if (!(*transfer->sink)(status, std::string_view(data, bytes))) {
    transfer->stopped = TransferEnd::unkept;
    return 0;
  }
  transfer->received += bytes;
  return bytes;
}

// libcurl calls this about once a second, and more often while bytes come.
int watched(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  const TransferWatch& watch = *transfer->watch;
  // No exchange outlives the program's end, which waits for it.
  if ((watch.cancelled && watch.cancelled()) || program_threads().ending()) {
    transfer->stopped = TransferEnd::cancelled;
    return 1;
  }
  // A window of zero or less turns the stall check off.
  if (watch.stall_window.count() <= 0) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - transfer->window_start < watch.stall_window) return 0;
  const double seconds = std::chrono::duration<double>(now - transfer->window_start).count();
  // The demand grows with the time really passed: at 1000 bytes a second and a look after 10.5
  // seconds, fewer than 10500 new bytes count as a stall.
  if (static_cast<double>(transfer->received - transfer->window_bytes) < watch.min_bytes_per_second * seconds) {
    transfer->stopped = TransferEnd::stalled;
    return 1;
  }
  // Each window is judged alone, so a fast start cannot make up for a later stall.
  transfer->window_start = now;
  transfer->window_bytes = transfer->received;
  return 0;
}

void initialise_once() {
  static std::once_flag once;
  // Threads may make their first requests together; the others wait here until libcurl's global
  // set-up is done.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

TransferOutcome https_transfer(const HttpsRequest& request, const AnswerSink& sink, const HttpsTrust& trust,
                               const TransferWatch& watch) {
  if (!request.url.starts_with("https://")) return {TransferEnd::failed, 0, "Only https addresses can be requested"};
  initialise_once();
  CURL* curl = curl_easy_init();
  if (!curl) return {TransferEnd::failed, 0, "Unable to start an HTTPS request"};

  Transfer transfer;
  transfer.curl = curl;
  transfer.sink = &sink;
  transfer.watch = &watch;
  transfer.limit = request.max_answer_bytes;
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // libcurl adds "Expect: 100-continue" to larger posts; the portal gets exactly the headers set here.
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // A redirect is not followed but comes back as an answer with its 3xx status.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  // Lets libcurl refuse early when the server announces a larger size; `arrived` still counts the
  // bytes for answers that announce none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_answer_bytes));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, arrived);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watched);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Progress calls are off by default; without this `watched` would not run.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (trust.authority_file) curl_easy_setopt(curl, CURLOPT_CAINFO, trust.authority_file->c_str());
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the body must stay unchanged until perform
    // returns. The explicit size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  CURLcode code = curl_easy_perform(curl);
  TransferOutcome outcome;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
  // Freed only after the transfer, because libcurl uses the list without copying it.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  // This refusal comes from libcurl itself, so no callback has noted it; it is given the same end
  // as the limit in `arrived`.
  if (code == CURLE_FILESIZE_EXCEEDED) transfer.stopped = TransferEnd::too_large;
  if (transfer.stopped) {
    outcome.end = *transfer.stopped;
    outcome.error = *transfer.stopped == TransferEnd::too_large
                        ? "The answer is larger than " + std::to_string(request.max_answer_bytes) + " bytes"
                        : curl_easy_strerror(code);
  } else if (code != CURLE_OK) {
    outcome.end = TransferEnd::failed;
    outcome.error = curl_easy_strerror(code);
  } else {
    outcome.end = TransferEnd::answered;
  }
  return outcome;
}

// After a transfer that did not end as answered, the body may hold the part that came before the
// end.
FetchedAnswer https_fetch(const HttpsRequest& request, const HttpsTrust& trust, const TransferWatch& watch) {
  FetchedAnswer answer;
  answer.outcome = https_transfer(
      request,
      [&answer](long, std::string_view bytes) {
        answer.body.append(bytes);
        return true;
      },
      trust, watch);
  return answer;
}

Result<HttpsResponse> https_request(const HttpsRequest& request, const HttpsTrust& trust) {
  FetchedAnswer answer = https_fetch(request, trust);
  // Only the transfer is judged here: a 404 or 500 is still a successful result, and the caller
  // must look at the status.
  if (answer.outcome.end != TransferEnd::answered) return fail(answer.outcome.error);
  return HttpsResponse{answer.outcome.status, std::move(answer.body)};
}

}  // namespace quorin
