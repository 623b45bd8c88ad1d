/*
 * Fetches one HTTPS address into memory and splits addresses into their parts, both through
 * libcurl. A request runs on a handle of its own: libcurl passes the body piece by piece to a
 * callback, which gathers it in a local record that is read once the transfer has ended. The
 * global set-up of libcurl comes before the first handle is made.
 */
#include "updater/https_get.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace quorin {
namespace {

constexpr const char* kUserAgent = "QUORIN-KVT-Updater";

struct Download {
  std::string body;
  size_t limit = 0;
  bool too_large = false;
};

// Returning fewer bytes than were offered makes libcurl abort the transfer. A body of exactly the
// limit passes: with a limit of 1000 and 900 bytes held, a piece of 100 is kept and one of 101
// ends the request.
size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* download = static_cast<Download*>(user);
  size_t bytes = size * count;
  if (download->body.size() + bytes > download->limit) {
    download->too_large = true;
    return 0;
  }
  download->body.append(data, bytes);
  return bytes;
}

void initialise_curl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Result<HttpsAnswer> https_get(const std::string& url, const HttpsOptions& options) {
  if (!url.starts_with("https://")) return fail("Only HTTPS addresses are allowed");
  initialise_curl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return fail("Unable to start an HTTPS request");

  Download download;
  download.limit = options.max_body_bytes;
  char error[CURL_ERROR_SIZE] = {0};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, options.ca_file.c_str());
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  // Keeps libcurl from using signals for its timeouts, which act on the whole process and not on
  // one thread.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

  CURLcode code = curl_easy_perform(handle);
  // Asked before the code, since the callback's abort also arrives there, as a plain write error.
  if (download.too_large) return fail("The answer is larger than allowed");
  if (code != CURLE_OK) return fail(error[0] != '\0' ? error : curl_easy_strerror(code));
  HttpsAnswer answer;
  // An HTTP error is still a success here: a 404 comes back with its status and body, for the
  // caller to judge.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.body = std::move(download.body);
  return answer;
}

bool parse_url_scheme(const std::string& url, std::string& scheme) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  // The flag admits schemes libcurl cannot itself transfer.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return false;
  }
  char* text = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &text, 0) != CURLUE_OK) return false;
  scheme = text;
  curl_free(text);
  char* host = nullptr;
  // An address without a host is turned down, though `scheme` has been overwritten by then.
  if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return false;
  curl_free(host);
  return true;
}

}  // namespace quorin
