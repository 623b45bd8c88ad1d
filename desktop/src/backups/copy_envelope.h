#pragma once
// What a folder listing needs of a saved copy: its envelope, the business
// name in its state, and the outline a restore asks of that state. A copy
// holds a whole workspace, tens of megabytes, so listing one neither parses
// nor holds it: a scan reads it in pieces, takes exactly the texts that
// reading the copy back (read_saved_backup) takes, so that a copy whose text
// cannot be restored is never listed, and builds only the few values the
// listing and the restore check look at.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

struct CopyEnvelope {
  Json exported_at;                 // as written in the file; null when absent
  Json format;                      // null when absent
  Json managed_by;                  // null when absent
  Json source_business;             // null when absent
  Json version;                     // null when absent
  std::string business_name;        // state.settings.name when a text, else empty
  // What a restore asks of the state.
  bool state_is_object = false;
  bool schema_is_current = false;   // state.schema is a number equal to 1
  bool settings_is_object = false;  // state.settings
  bool name_is_text = false;        // state.settings.name
  bool roles_are_texts = true;      // state.roles absent, or a list of texts
  // The collections of the state (kWorkspaceCollections) present as anything
  // but a list of records with text ids unique in it. One that is absent is
  // taken as empty, as the interface takes it.
  std::set<std::string> lists_of_other_kinds;
  // The state's other members present as another kind than the workspace's
  // shape table gives them (db/stored_state.h); the settings, the roles and
  // the collections are told of above.
  std::set<std::string> members_out_of_shape;
  // Levels of arrays and objects of the whole copy; read from its text, a
  // member read again counts too.
  int nesting = 0;
};

// The deepest copy a restore takes: a state as deep as the store takes, one
// level down in the file. The interface sends the copy two levels further
// down in its message, which is read within kMaxJsonDepth.
inline constexpr int kMaxCopyDepth = kMaxStateDepth + 1;

// Whether a restore takes the backup, here and in the interface: its format
// is "quorin-kvt", its version the whole number 1; it nests no deeper than
// kMaxCopyDepth; its state is an object whose schema is 1, whose settings are
// an object with a text as its name, whose roles, when present, are texts and
// whose collections, when present, are lists of records with text ids unique
// in each, and whose other members are of the kinds the workspace's shape
// table gives them. The one answer that the listing shows, the pruning counts
// and the restore keeps to. Fails with "This is not a QUORIN KVT backup" for
// the envelope, "JSON nested deeper than 512 levels" for the nesting,
// "Invalid <collection> data" for the first collection of another kind and
// "Invalid workspace state" for the rest of the state.
Status check_restorable(const CopyEnvelope& envelope);

// The envelope of the copy read from the open file, or none when it cannot be
// read, is not UTF-8 throughout or is not one JSON value as read_json takes
// it. Where a member occurs twice the last one counts, as for the DOM reader.
std::optional<CopyEnvelope> read_copy_envelope(int fd);

// The same from a text in memory, taken in pieces of the given size as a
// file's are.
std::optional<CopyEnvelope> read_copy_envelope(std::string_view text, size_t piece_bytes = size_t{1} << 20);

// The same from a parsed copy.
CopyEnvelope copy_envelope_of(const Json& copy);

// The envelope of a copy of the state as a backup run writes one, read from
// the state itself: the copy need not be made to know whether a restore
// takes it. The secrets a copy leaves out are counted in, which can only
// make the copy deeper.
CopyEnvelope copy_envelope_of_state(const Json& state);

}  // namespace quorin
