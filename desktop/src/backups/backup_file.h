#pragma once
// The backup file: a business's whole workspace state without its secrets, in
// an envelope that says what it is, whose it is and when it was made.

#include <string>

#include "base/json.h"

namespace quorin {

inline constexpr const char* kBackupFormat = "quorin-kvt";
inline constexpr int kBackupVersion = 1;
inline constexpr const char* kNotABackupMessage = "This is not a QUORIN KVT backup";

// The state without secret members: in every object at any depth a member is
// dropped when its key, lower-cased, is password, sessions, accesstoken,
// credentials, passwordhash, passwordsalt, refreshtoken or sessiontoken. The
// `sessions` of the attendance entries are the employees' clock records, not
// secrets, and stay.
Json sanitize_backup_state(const Json& state);

// The same in place, for a state the caller owns.
void strip_backup_secrets(Json& state);

// {exportedAt, format, managedBy, sourceBusiness, state, version} without a
// `reason`; writes nothing. Pass the state by move when it is not needed
// afterwards: a workspace can be large.
Json make_backup_file(Json state, const std::string& business_id, const std::string& exported_at);

// True when the value is the whole number 1 (1.0 is not).
bool is_backup_version(const Json& value);

}  // namespace quorin
