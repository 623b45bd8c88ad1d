/*
 * Finds, compares and adds file name extensions, working only on the text and never looking at the
 * disk. file_extension decides what counts as an extension, and has_extension and with_extension
 * build on it, so a change to its rules alters both. Extensions are passed without their dot, and
 * only "/" separates folders. The backup name check stands apart and uses none of the other
 * functions.
 */
#include "base/file_names.h"

#include <algorithm>

#include "base/encoding.h"

namespace quorin {
namespace {

std::string_view last_component(std::string_view name) {
  const size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string_view without_trailing_dots(std::string_view name) {
  while (name.ends_with('.')) name.remove_suffix(1);
  return name;
}

}  // namespace

// The result is a view into the caller's text and must not outlive it.
std::optional<std::string_view> file_extension(std::string_view name) {
  name = last_component(name);
  const size_t dot = name.rfind('.');
  // Position 0 means a hidden file's name rather than an extension, and a dot at the end has
  // nothing after it.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  const std::string_view extension = name.substr(dot + 1);
  // A date or a version ends in no letter, and a sentence holds a space: no
  // kind of file is named so.
  if (extension.find(' ') != std::string_view::npos) return std::nullopt;
  const bool has_letter = std::any_of(extension.begin(), extension.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  if (!has_letter) return std::nullopt;
  return extension;
}

bool has_extension(std::string_view name, std::string_view extension) {
  const std::optional<std::string_view> own = file_extension(name);
  return own && equal_ignoring_ascii_case(*own, extension);
}

// file_extension finds nothing in ".txt", as its only dot comes first, so such names need this
// test of their own.
bool is_bare_extension(std::string_view name, std::string_view extension) {
  name = without_trailing_dots(last_component(name));
  return !extension.empty() && name.size() == extension.size() + 1 && name.front() == '.' &&
         equal_ignoring_ascii_case(name.substr(1), extension);
}

std::string with_extension(std::string_view name, std::string_view extension) {
  if (extension.empty()) return std::string(name);
  const std::string_view trimmed = without_trailing_dots(name);
  // Without the second test ".txt" would become "txt.txt". A name such as "Report 1.2" passes
  // both, because "2" holds no letter, and becomes "Report 1.2.txt".
  if (file_extension(trimmed) || is_bare_extension(trimmed, extension)) return std::string(trimmed);
  // A name that begins with a dot would be hidden once it has an extension.
  const std::string_view last = last_component(trimmed);
  // Only the last component loses its leading dots and the folder part is put back unchanged:
  // "docs/.notes" with "txt" gives "docs/notes.txt".
  std::string_view shown = last;
  while (shown.starts_with('.')) shown.remove_prefix(1);
  if (shown.empty()) shown = last;
  return std::string(trimmed.substr(0, trimmed.size() - last.size())) + std::string(shown) + "." +
         std::string(extension);
}

bool is_backup_file_name(std::string_view name) {
  constexpr size_t kMaxBackupNameBytes = 140;
  constexpr std::string_view kAllowed = "-_ .:+";
  // Five bytes is the length of ".json" itself, the shortest name accepted.
  if (name.size() < 5 || name.size() > kMaxBackupNameBytes || !name.ends_with(".json")) return false;
  // "/" is not among the allowed characters, so an accepted name has no folder part.
  return std::all_of(name.begin(), name.end(), [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kAllowed.find(c) != std::string_view::npos;
  });
}

}  // namespace quorin
