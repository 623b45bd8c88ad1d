/*
 * Builds the feed address and the expected trusted comment, reads the release document and orders
 * version numbers. A caller parses the document first, then turns its version text into numbers,
 * since parse_release checks only that the version is a string. The platform name ties the parts
 * together: it selects the package entry and appears in the signed comment. The functions share no
 * changing state.
 */
#include "updater/release.h"

#include <charconv>
#include <vector>

namespace quorin {
namespace {

const std::string kPlatform = std::string(kUpdateTarget) + "-" + kUpdateArch;

// Accepts plain decimal digits that fit the type: "0" and "10" pass, while "", "01", "+1", "1a"
// and an overflowing number fail.
bool read_number(std::string_view text, unsigned long long& value) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Empty parts are kept, so "1..2" gives "1", "" and "2", and an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// A missing member and one of another type both come back as empty text, which parse_release
// treats as absent.
std::string text_member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int compare_pre_release(std::string_view a, std::string_view b) {
  // Having no pre-release ranks higher: 1.2.0 comes after 1.2.0-rc.1.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : a.empty() ? 1 : -1;
  std::vector<std::string_view> left = split(a, '.'), right = split(b, '.');
  for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
    unsigned long long x, y;
    bool x_number = read_number(left[i], x), y_number = read_number(right[i], y);
    // Numbers compare by value, so rc.2 comes before rc.10, which text order would reverse.
    if (x_number && y_number) {
      if (x != y) return x < y ? -1 : 1;
    } else if (x_number != y_number) {
      // A numeric identifier ranks below a textual one: 1.0.0-1 comes before 1.0.0-rc.
      return x_number ? -1 : 1;
    } else if (left[i] != right[i]) {
      return left[i] < right[i] ? -1 : 1;
    }
  }
  // When the shared identifiers are equal the longer list ranks higher: "rc" comes before "rc.1".
  return left.size() == right.size() ? 0 : left.size() < right.size() ? -1 : 1;
}

}  // namespace

std::string update_feed_address(const std::string& portal_base, const std::string& running_version) {
  return portal_base + "/api/software/updates/kvt/stable/" + kUpdateTarget + "/" + kUpdateArch + "/" + running_version;
}

std::string release_signature_comment(const std::string& version) {
  return "QUORIN KVT " + version + " for " + kPlatform;
}

Result<Release> parse_release(const Json& document) {
  if (!document.is_object()) return fail(kInvalidReleaseMessage);
  auto version = document.find("version");
  if (version == document.end() || !version->is_string()) return fail(kInvalidReleaseMessage);
  Release release;
  release.version = version->get<std::string>();
  release.notes = text_member(document, "notes");
  // The address and the signature are read from the same object. A platform entry that lacks one
  // of them fails instead of borrowing it from the top level.
  const Json* package = &document;
  if (auto platforms = document.find("platforms"); platforms != document.end() && platforms->is_object()) {
    if (auto entry = platforms->find(kPlatform); entry != platforms->end() && entry->is_object()) package = &*entry;
  }
  release.url = text_member(*package, "url");
  release.signature = text_member(*package, "signature");
  if (release.url.empty() || release.signature.empty()) {
    return fail("The update offers no package for " + kPlatform + ".");
  }
  return release;
}

std::optional<ReleaseVersion> parse_release_version(const std::string& text) {
  std::string_view rest = text;
  // The build part goes first because it may hold a hyphen: "1.2.3+a-b" must not yield the
  // pre-release "b".
  rest = rest.substr(0, rest.find('+'));
  ReleaseVersion version;
  // The first hyphen divides, so "1.2.3-rc-1" has the pre-release "rc-1".
  if (size_t dash = rest.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(rest.substr(dash + 1));
    if (version.pre_release.empty()) return std::nullopt;
    rest = rest.substr(0, dash);
  }
  std::vector<std::string_view> numbers = split(rest, '.');
  if (numbers.size() != 3 || !read_number(numbers[0], version.major) || !read_number(numbers[1], version.minor) ||
      !read_number(numbers[2], version.patch)) {
    return std::nullopt;
  }
  return version;
}

bool is_newer_version(const ReleaseVersion& candidate, const ReleaseVersion& running) {
  if (candidate.major != running.major) return candidate.major > running.major;
  if (candidate.minor != running.minor) return candidate.minor > running.minor;
  if (candidate.patch != running.patch) return candidate.patch > running.patch;
  // Equal versions compare as 0 and so are not newer.
  return compare_pre_release(candidate.pre_release, running.pre_release) > 0;
}

}  // namespace quorin
