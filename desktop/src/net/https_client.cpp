#include "net/https_client.h"

#include <curl/curl.h>

#include <mutex>

namespace quorin {
namespace {

struct Answer {
  std::string body;
  size_t limit = 0;
  bool over_limit = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<Answer*>(user);
  size_t bytes = size * count;
  if (answer->body.size() + bytes > answer->limit) {
    answer->over_limit = true;
    return 0;  // makes libcurl stop with a write error
  }
  answer->body.append(data, bytes);
  return bytes;
}

void initialise_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Result<HttpsResponse> https_request(const HttpsRequest& request, const HttpsTrust& trust) {
  if (!request.url.starts_with("https://")) return fail("Only https addresses can be requested");
  initialise_once();
  CURL* curl = curl_easy_init();
  if (!curl) return fail("Unable to start an HTTPS request");

  Answer answer;
  answer.limit = request.max_answer_bytes;
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // libcurl adds "Expect: 100-continue" to larger posts; the portal gets exactly the headers set here.
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  if (trust.authority_file) curl_easy_setopt(curl, CURLOPT_CAINFO, trust.authority_file->c_str());
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  if (answer.over_limit) return fail("The answer is larger than " + std::to_string(request.max_answer_bytes) + " bytes");
  if (code != CURLE_OK) return fail(curl_easy_strerror(code));
  return HttpsResponse{status, std::move(answer.body)};
}

}  // namespace quorin
