/*
 * Turns the picture address of a Google account into an image data URL in two stages.
 * google_picture_address takes the text apart and rebuilds it from the parts that passed its
 * checks; download_image_data_url then fetches the result and hands the body to image_data_url,
 * which names the type by the opening bytes. A stage that refuses its input gives nullopt, and
 * that ends the chain. No state is kept between calls.
 */
#include "portal/avatar.h"

#include <algorithm>
#include <cctype>

#include "base/encoding.h"

namespace quorin {
namespace {

// The view takes its length from the terminating NUL, which works because the signature itself
// holds no zero byte.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr unsigned kHttpsDefaultPort = 443;

// The address as the URL Standard reads it: surrounding C0 controls and
// spaces dropped, tabs and line breaks removed everywhere.
std::string cleaned(std::string_view address) {
  size_t begin = 0;
  size_t end = address.size();
  while (begin < end && static_cast<unsigned char>(address[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(address[end - 1]) <= 0x20) --end;
  std::string text;
  for (char c : address.substr(begin, end - begin)) {
    if (c != '\t' && c != '\n' && c != '\r') text += c;
  }
  return text;
}

// An ASCII host in lower case; none for anything the URL Standard refuses or
// that needs international domain mapping (which can never be Google's).
std::optional<std::string> parsed_host(std::string_view raw) {
  // Decoding comes before the checks, so an escaped delimiter is judged as the character it stands
  // for: "%2F" becomes "/" and is refused, "%2E" becomes a dot and passes. A "%" still present
  // after decoding is refused too.
  std::string host = percent_decoded(raw);
  if (host.empty()) return std::nullopt;
  constexpr std::string_view kForbidden = " #%/:<>?@[\\]^|";
  for (char& c : host) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f || kForbidden.find(c) != std::string_view::npos) return std::nullopt;
    c = static_cast<char>(std::tolower(byte));
  }
  return host;
}

// True when the port text names no port or the default one.
bool default_port(std::string_view port) {
  if (port.empty()) return true;
  if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return false;
  }
  // Leading zeros do not change a port's value, so "0443" is compared as "443".
  size_t first = port.find_first_not_of('0');
  if (first == std::string_view::npos) return false;  // port 0
  std::string_view digits = port.substr(first);
  // The length test must come first: std::stoul throws on a number too large for it, and no valid
  // port has more than five digits.
  return digits.size() <= 5 && std::stoul(std::string(digits)) == kHttpsDefaultPort;
}

bool on_picture_domain(const std::string& host) {
  if (host == kGooglePictureDomain) return true;
  // The leading dot makes the suffix match whole labels only: "lh3.googleusercontent.com" passes,
  // "mygoogleusercontent.com" does not.
  std::string suffix = "." + std::string(kGooglePictureDomain);
  return host.size() > suffix.size() && host.ends_with(suffix);
}

// Path and query as sent: backslashes read as "/" in the path, the fragment
// dropped, and bytes a request line cannot carry percent-encoded.
std::string request_target(std::string_view rest) {
  rest = rest.substr(0, rest.find('#'));
  size_t query = rest.find('?');
  std::string target;
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    auto byte = static_cast<unsigned char>(c);
    // Without a "?" `query` is npos, so the whole text counts as path. With one, "/a\b?c\d"
    // becomes "/a/b?c\d".
    if (c == '\\' && i < query) {
      target += '/';
    } else if (byte <= 0x20 || byte >= 0x7f || c == '"' || c == '<' || c == '>' || c == '`') {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      target += '%';
      target += kDigits[byte >> 4];
      target += kDigits[byte & 0x0f];
    } else {
      // A "%" is copied as it stands, so an address that is already escaped is not escaped twice.
      target += c;
    }
  }
  // The target follows the host directly, so it must open with a slash: "?sz=96" becomes "/?sz=96"
  // and an empty rest becomes "/".
  if (target.empty() || target.front() != '/') target.insert(0, "/");
  return target;
}

bool begins_with(std::string_view bytes, size_t offset, std::string_view expected) {
  // The size test also keeps substr from throwing when the offset lies beyond the end.
  return bytes.size() >= offset + expected.size() && bytes.substr(offset, expected.size()) == expected;
}

std::optional<std::string> image_type(std::string_view bytes) {
  if (begins_with(bytes, 0, "\xff\xd8\xff")) return "image/jpeg";
  if (begins_with(bytes, 0, kPngSignature)) return "image/png";
  // Bytes 4 to 7 hold the RIFF size, which differs from file to file, so they are not compared.
  if (begins_with(bytes, 0, "RIFF") && begins_with(bytes, 8, "WEBP")) return "image/webp";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> google_picture_address(std::string_view address) {
  std::string text = cleaned(address);
  size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string scheme = text.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "https") return std::nullopt;

  // `rest` and `authority` are views into `text`, which must therefore stay unchanged until the
  // return.
  std::string_view rest = std::string_view(text).substr(colon + 1);
  while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  size_t authority_end = rest.find_first_of("/\\?#");
  std::string_view authority = rest.substr(0, authority_end);
  // substr throws when its start is npos, so an address that ends with its authority gets an empty
  // rest here.
  rest = authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);

  // The last "@" ends the user info, so in "a@b@host" the host is "host" and "a@b" is refused as a
  // user name.
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view user_info = authority.substr(0, at);
    if (!user_info.empty() && user_info != ":") return std::nullopt;
    authority.remove_prefix(at + 1);
  }
  if (authority.starts_with('[')) return std::nullopt;  // an IPv6 address is never Google's domain
  size_t port = authority.find(':');
  if (port != std::string_view::npos && !default_port(authority.substr(port + 1))) return std::nullopt;
  std::optional<std::string> host = parsed_host(authority.substr(0, port));
  if (!host || !on_picture_domain(*host)) return std::nullopt;
  return "https://" + *host + request_target(rest);
}

std::optional<std::string> image_data_url(std::string_view bytes) {
  if (bytes.size() < kMinAvatarBytes || bytes.size() > kMaxAvatarBytes) return std::nullopt;
  std::optional<std::string> type = image_type(bytes);
  if (!type) return std::nullopt;
  return "data:" + *type + ";base64," + to_base64(bytes);
}

std::optional<std::string> download_image_data_url(const std::string& url, const HttpsTrust& trust) {
  HttpsRequest request;
  request.url = url;
  request.timeout = kAvatarTimeout;
  request.max_answer_bytes = kMaxAvatarBytes;
  Result<HttpsResponse> response = https_request(request, trust);
  // The response is tested before its status is read, since a failed request holds none.
  if (!response || response->status != 200) return std::nullopt;
  return image_data_url(response->body);
}

std::optional<std::string> fetch_avatar_data_url(std::string_view address, const HttpsTrust& trust) {
  std::optional<std::string> url = google_picture_address(address);
  if (!url) return std::nullopt;
  // The rebuilt address is requested, not the one given, so what was checked is exactly what is
  // fetched.
  return download_image_data_url(*url, trust);
}

}  // namespace quorin
