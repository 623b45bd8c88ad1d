/*
 * Parses the text with libcurl's URL API and releases the scheme only after a host has been read
 * too.
 */
#include "updater/url_scheme.h"

#include <curl/curl.h>

#include <memory>

namespace quorin {

std::optional<std::string> url_scheme(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  // CURLU_NON_SUPPORT_SCHEME lets schemes that libcurl cannot transfer parse as well, so they come
  // back by name instead of as none.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return std::nullopt;
  std::string result = scheme;
  curl_free(scheme);
  if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return std::nullopt;
  curl_free(host);
  return result;
}

}  // namespace quorin
