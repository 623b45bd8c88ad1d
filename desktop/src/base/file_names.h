#pragma once
// File names as the owner sees them: where a name's extension is, and how a
// name is given the extension of its kind. One reading serves the names the
// program offers in its save dialogs and the names the owner types there.

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// The extension of a file name, or of a path's last component: what follows
// its last ".", when something comes both before and after that dot and it
// holds a letter and no space. ".notes", "Notes.", "Invoice 17.12.2026" and
// "Plan v2. Final" have none.
std::optional<std::string_view> file_extension(std::string_view name);

// Whether the name's extension is `extension`, in any case.
bool has_extension(std::string_view name, std::string_view extension);

// Whether the name, its trailing dots aside, is nothing but a dot and
// `extension` (in any case): ".txt", ".TXT.". Such a name tells a file's kind
// but not which file it is.
bool is_bare_extension(std::string_view name, std::string_view extension);

// The name with ".extension" added unless it has an extension of its own.
// Trailing dots go first ("Notes." gives "Notes.txt"), and so do leading
// ones, which would hide the file (".notes" gives "notes.txt"); a bare
// extension (above) gets no second one, and is given back without its
// trailing dots.
// An empty `extension` leaves the name as it is.
std::string with_extension(std::string_view name, std::string_view extension);

// Whether the name is one a backup is saved under: 5 to 140 bytes of ASCII
// letters, digits and "-_ .:+", ending ".json" in lower case. A copy listed
// in the backups folder must have one, for it is downloaded under it.
bool is_backup_file_name(std::string_view name);

}  // namespace quorin
