/*
 * Builds the consent page address for a sign-in and converts text to and from the form encoding
 * its query uses. Parameter values pass through the encoder on their way into the address, while
 * the decoder serves the callback that comes back. Nothing here keeps state between calls.
 */
#include "google_login/authorization_url.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/encoding.h"

namespace quorin {
namespace {

std::string trimmed(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n\f\v");
  if (begin == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n\f\v");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

std::string form_decode(std::string_view text) {
  std::string spaced(text);
  // Plus signs are replaced before percent decoding, so an encoded plus survives: "a+b%2Bc"
  // becomes "a b%2Bc" and then "a b+c".
  std::replace(spaced.begin(), spaced.end(), '+', ' ');
  return percent_decoded(spaced);
}

bool is_google_desktop_client_id(std::string_view client_id) {
  return client_id.size() >= kGoogleClientIdSuffix.size() && client_id.ends_with(kGoogleClientIdSuffix);
}

std::string form_encode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : text) {
    // The shift and the mask need an unsigned value to give digit indexes from 0 to 15; a plain
    // char may be negative for bytes above 0x7F. "/" is 0x2F and gives "%2F".
    auto byte = static_cast<unsigned char>(c);
    bool ascii_alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (ascii_alnum || c == '*' || c == '-' || c == '.' || c == '_') {
      encoded += c;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 0x0f];
    }
  }
  return encoded;
}

std::string google_authorization_url(const std::string& client_id, const std::string& redirect_uri,
                                     const std::string& state, const std::string& code_challenge,
                                     const std::optional<std::string>& login_hint) {
  std::vector<std::pair<std::string, std::string>> parameters = {
      {"client_id", client_id},
      {"redirect_uri", redirect_uri},
      {"response_type", "code"},
      {"scope", "openid email profile"},
      {"state", state},
      {"code_challenge", code_challenge},
      {"code_challenge_method", "S256"},
      {"prompt", "select_account"},
  };
  // A missing or blank hint adds no parameter at all, rather than an empty one.
  if (login_hint && !trimmed(*login_hint).empty()) parameters.emplace_back("login_hint", trimmed(*login_hint));
  std::string url = kGoogleAuthorizationEndpoint;
  // "?" goes before the first parameter only, "&" before each later one.
  char separator = '?';
  for (const auto& [name, value] : parameters) {
    url += separator + name + "=" + form_encode(value);
    separator = '&';
  }
  return url;
}

}  // namespace quorin
