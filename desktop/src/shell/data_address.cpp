#include "shell/data_address.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "base/encoding.h"
#include "base/file_names.h"

namespace quorin {
namespace {

constexpr std::string_view kScheme = "data:";
constexpr std::string_view kBase64Mark = ";base64";
constexpr std::string_view kDefaultType = "text/plain";
constexpr std::string_view kUnnamedStem = "attachment";

// The attachments the interface keeps, and the texts a page most often offers.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kExtensions{{
    {"image/png", "png"},
    {"image/jpeg", "jpg"},
    {"image/webp", "webp"},
    {"application/pdf", "pdf"},
    {"application/msword", "doc"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
    {"text/plain", "txt"},
    {"text/csv", "csv"},
    {"text/html", "html"},
    {"application/json", "json"},
    {"image/gif", "gif"},
}};

// The longest file name the owner's file systems take, in bytes.
constexpr size_t kLongestFileNameBytes = 255;
// A longer tail after a name's last dot is no extension worth keeping whole.
constexpr size_t kLongestKeptExtensionBytes = 32;

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Base64 as browsers read it in an address: spaces are ignored and the
// padding may be left out, but every other character must be of the alphabet.
std::optional<std::string> forgiving_base64(std::string_view text) {
  std::string letters;
  letters.reserve(text.size());
  for (char c : text) {
    if (!is_ascii_space(c)) letters += c;
  }
  if (letters.size() % 4 == 0 && letters.ends_with('=')) letters.pop_back();
  if (letters.size() % 4 == 0 && letters.ends_with('=')) letters.pop_back();
  if (letters.size() % 4 == 1) return std::nullopt;
  letters.append((4 - letters.size() % 4) % 4, '=');
  return from_base64(letters);
}

// The address without its fragment and query, which the web engine keeps
// apart from its path.
std::string_view without_fragment_and_query(std::string_view address) {
  address = address.substr(0, address.find('#'));
  return address.substr(0, address.find('?'));
}

std::optional<std::string_view> known_extension(std::string_view type) {
  const auto known = std::find_if(kExtensions.begin(), kExtensions.end(),
                                  [type](const auto& entry) { return entry.first == type; });
  if (known == kExtensions.end()) return std::nullopt;
  return known->second;
}

// The name cut to the longest a file may have, at the start of a UTF-8
// character, its extension kept.
std::string shortened(std::string_view name) {
  if (name.size() <= kLongestFileNameBytes) return std::string(name);
  const std::optional<std::string_view> own = file_extension(name);
  // The extension with its dot, the last bytes of the name.
  const std::string_view extension =
      own && own->size() < kLongestKeptExtensionBytes ? name.substr(name.size() - own->size() - 1) : std::string_view();
  size_t cut = kLongestFileNameBytes - extension.size();
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut)) + std::string(extension);
}

}  // namespace

Result<PageData> read_data_address(std::string_view address) {
  if (address.size() < kScheme.size() || lower(address.substr(0, kScheme.size())) != kScheme) {
    return fail(kDamagedAttachmentMessage);
  }
  address.remove_prefix(kScheme.size());
  address = address.substr(0, address.find('#'));
  const size_t comma = address.find(',');
  if (comma == std::string_view::npos) return fail(kDamagedAttachmentMessage);
  std::string_view header = trimmed(address.substr(0, comma));
  std::string data = percent_decoded(address.substr(comma + 1));

  bool base64 = false;
  if (std::string marked = lower(header); marked.size() >= kBase64Mark.size()) {
    std::string_view end = std::string_view(marked).substr(marked.size() - kBase64Mark.size());
    if (end == kBase64Mark) {
      base64 = true;
      header = trimmed(header.substr(0, header.size() - kBase64Mark.size()));
    }
  }
  std::string type = lower(trimmed(header.substr(0, header.find(';'))));
  if (type.empty()) type = kDefaultType;

  if (!base64) return PageData{std::move(type), std::move(data)};
  std::optional<std::string> bytes = forgiving_base64(data);
  if (!bytes) return fail(kDamagedAttachmentMessage);
  return PageData{std::move(type), std::move(*bytes)};
}

bool named_after_address(std::string_view address, std::string_view name) {
  if (name.empty()) return true;
  std::string_view path = without_fragment_and_query(address);
  if (path.ends_with('/')) path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::string cut = percent_decoded(last);
  if (name == cut) return true;
  // The engine may add its type's extension ("html;base64,PGgx.html").
  if (!name.starts_with(cut + ".")) return false;
  const std::string_view extension = name.substr(cut.size() + 1);
  return !extension.empty() && extension.find_first_of("./") == std::string_view::npos;
}

std::string unnamed_attachment_name(std::string_view type) {
  const std::optional<std::string_view> extension = known_extension(type);
  if (!extension) return std::string(kUnnamedStem);
  return std::string(kUnnamedStem) + "." + std::string(*extension);
}

std::string offered_download_name(std::string_view address, std::string_view suggested, std::string_view type) {
  // The name is offered in the folder the dialog shows; a path in it (a
  // restored copy's attachment may carry one) would name another folder.
  suggested.remove_prefix(suggested.rfind('/') + 1);
  if (named_after_address(address, suggested)) return unnamed_attachment_name(type);
  const std::optional<std::string_view> extension = known_extension(type);
  std::string name = with_extension(suggested, extension.value_or(""));
  // Trailing dots name nothing; a name of its type's extension alone names no
  // file in particular.
  while (name.ends_with('.')) name.pop_back();
  if (name.empty() || (extension && is_bare_extension(name, *extension))) return unnamed_attachment_name(type);
  return shortened(name);
}

}  // namespace quorin
