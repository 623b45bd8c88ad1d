#pragma once
// The store: the one header the program's other folders include, and the one
// that declares what they call: opening the store, the accounts with their
// sessions, master password and small flags, the normal form of an e-mail
// address, and each business's workspace state (its default, whether a
// stored text can be read, reads, commits of changes, catalog saves, changes
// made in place, restores and folds). It includes no other header of this
// folder: those are the store's own, each declaring what the store's other
// pieces use of one of its pieces.
//
// Every operation that takes the Database holds its lock for its statements
// and fails with "Database lock poisoned" when it is poisoned; other failures
// carry the database's own text. A missing account is a successful answer of
// none, never a failure, unless an operation says so.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "base/json_scanner.h"
#include "base/result.h"

namespace quorin {

// ---------------------------------------------------------------------------
// Opening

// The installation's local store: one SQLite file in the data folder, reached
// through one connection behind one lock (db/database.h).
struct Database;

// Creates the data folder when it is missing (each new folder private) and
// checks that the folder and the store's files in it take writes: a store
// that cannot be written would open read-only and fail only at the first
// save. Fails with "The data folder <folder> cannot be written (<the
// system's reason>). Make it writable for your account, then start QUORIN
// KVT again.", the reason being "<file name> is a folder" (or "is not a
// file") where a store file's name is taken by something else.
Status prepare_data_folder(const std::filesystem::path& data_folder);

// Prepares the data folder, opens (or creates) the database file in it in WAL
// mode with a busy timeout of 5000 ms, brings the layout up to date, removes
// test accounts and folds in older catalog files. Takes the file's write lock
// only when one of these has something to write, so that a start does not
// wait for another copy's write. Called once per process; the Database lives
// until the process ends. Fails with the message of prepare_data_folder, the
// database engine or the maintenance step that failed, and with a message of
// its own when the SQLite library is older than 3.35.
Result<std::shared_ptr<Database>> open_database(std::filesystem::path data_folder, Clock clock = system_clock());

// The clock the store was opened with: the time of its sessions, lockouts
// and of what the program stamps beside them.
const Clock& store_clock(const Database& db);

// ---------------------------------------------------------------------------
// Accounts: one row of `businesses` per business that uses the installation.

// One account as loaded from its row: a fresh copy owned by the caller.
struct Business {
  std::string id;     // a UUID v4, never changed
  std::string email;  // trimmed and lower-cased when created
  std::string name;   // the owner's display name
  std::string salt;   // the master password's salt, 32 hexadecimal digits
  std::string hash;   // the master password's hash, 128 hexadecimal digits, or empty while none is set
  std::string state;  // the WorkspaceState as JSON text
  int64_t guide_seen = 1;
  // 1 once a master password is set. An account whose hash is empty reads as
  // 0 whatever the column says: it has no password to check.
  int64_t master_password_set = 1;
  // The state's revision when the row was read: it changes with every write
  // of the state, whoever makes it (see workspace_revisions in the schema).
  int64_t revision = 0;
  // The generation of the state read with that revision: a revision may come
  // back for another state, a generation never does.
  int64_t state_generation = 0;
};

inline constexpr const char* kBusinessNotFoundMessage = "Business not found";

// A new random UUID v4: 36 lower-case characters, 8-4-4-4-12.
std::string new_uuid();

// The account with that id, or none.
Result<std::optional<Business>> get_business(Database& db, const std::string& id);

// The account whose e-mail matches after the database's TRIM and LOWER (spaces
// and ASCII letters only), or none. The e-mail is compared as given.
Result<std::optional<Business>> find_business_by_email(Database& db, const std::string& email);

// The same with the state left out (read as the empty text): for callers
// that need the account but not its state, which may be tens of megabytes.
Result<std::optional<Business>> find_business_by_email_without_state(Database& db, const std::string& email);

// The oldest account (smallest rowid) whose e-mail is not a test address, or none.
Result<std::optional<Business>> get_primary_business(Database& db);

// Stores a new account with its e-mail in normal form (normalize_email) and
// answers it as reloaded. One e-mail per installation: when the primary
// account has another e-mail in normal form, fails with "This app is locked
// to <primary e-mail as stored>. Only one email may join on this device." and
// stores nothing. A repeated id or e-mail fails with the database's text.
Result<Business> create_business(Database& db, const std::string& id, const std::string& email,
                                 const std::string& name, const std::string& salt, const std::string& hash,
                                 const std::string& state, int64_t guide_seen, int64_t master_password_set);

// Removes leading and trailing Unicode white space, then lower-cases with full
// Unicode case mapping. Text that is not valid UTF-8 is only trimmed of ASCII
// white space and lower-cased in its ASCII letters.
std::string normalize_email(std::string_view email);

// ---------------------------------------------------------------------------
// Sessions. A session is valid for 12 hours from its creation, while the
// current time is strictly before its end. Tokens are secrets: the store
// keeps only the SHA-256 digest of each token and looks sessions up by it.
// The token itself is given once, by insert_session, and lives only in memory.

// The answer of a successful lookup.
struct SignedInSession {
  std::string token;  // the session token the lookup was given
  Business business;  // loaded afresh at every lookup
};

// Makes a session for the business (not checked against `businesses`) and
// gives its token: 32 random bytes as 64 lower-case hexadecimal digits.
Result<std::string> insert_session(Database& db, const std::string& business_id);

// The valid session with that token and its business, or none when there is
// no valid session, its business cannot be read from the row or no longer
// exists.
// `with_state` false leaves the business's state out (the empty text).
Result<std::optional<SignedInSession>> current_session(Database& db, const std::string& token,
                                                       bool with_state = true);

// Removes the session with that token; succeeds also when there is none.
Status delete_session(Database& db, const std::string& token);

// Removes every session of every business.
Status delete_all_sessions(Database& db);

// ---------------------------------------------------------------------------
// The master password (its stored form: db/master_password.h). Five wrong
// passwords in a row lock the account for 30 seconds.

// The bytes of a new salt.
inline constexpr size_t kSaltBytes = 16;

// `count` random bytes as 2 x count lower-case hexadecimal digits.
std::string random_hex(size_t count);

// The hash text of a password with a salt text.
Result<std::string> hash_password(const std::string& password, const std::string& salt);

// Stores the first master password, clearing failures and any lock. Fails
// with "A master password is already set. Use Account & Security to change
// it." when the account has one (or no account has the id). An account has
// one as it reads (db/business_rows.h): a salt and a hexadecimal hash that
// can be read, and its flag set.
Status set_initial_master_password(Database& db, const std::string& id, const std::string& salt,
                                   const std::string& hash);

// Stores a new master password whatever the account's state, clearing
// failures and any lock. An id that no account has changes nothing.
Status set_master_password(Database& db, const std::string& id, const std::string& salt, const std::string& hash);

// Checks the password typed at sign-in, under one hold of the lock and in one
// write transaction of the file, so that attempts made at once by other
// copies of the program are counted one after the other:
// - no account with the id and a master password: the database's no-row text;
// - while locked (now < lock end): "Too many attempts. Wait 30 seconds and
//   try again.", nothing written;
// - a match clears failures and lock;
// - a wrong password counts a failure and is refused as a check with "Master
//   password is incorrect."; the fifth in a row resets the count and locks the account
//   until now + 30 s.
Status verify_master_password(Database& db, const std::string& id, const std::string& password);

// ---------------------------------------------------------------------------
// Three small per-business facts beside the workspace state: whether the
// owner has seen the getting-started guide, the owner's picture, and whether
// the company setup of a business made through Google sign-in is pending.
// Each operation is one statement under the lock, without a transaction.

// Marks the guide seen; true when this call changed it, false when it was
// already seen or no business has the id.
Result<bool> mark_guide_seen(Database& db, const std::string& business_id);

// The stored picture (a data URL), or none when the business has none or
// its picture cannot be read as a text (statement.h).
Result<std::optional<std::string>> get_owner_avatar(Database& db, const std::string& business_id);

// Stores the picture, replacing an earlier one.
Status set_owner_avatar(Database& db, const std::string& business_id, const std::string& image);

// True exactly while the business has a company-setup row whose `completed`
// is 0; false when it has no row, the setup is done or `completed` cannot be
// read as a whole number (statement.h).
Result<bool> get_google_setup_pending(Database& db, const std::string& business_id);

// Without a value: makes sure a pending row exists, leaving an existing row
// unchanged. With a value: writes it to an existing row, never creating one.
Status set_google_setup_completed(Database& db, const std::string& business_id,
                                  std::optional<int64_t> completed = std::nullopt);

// ---------------------------------------------------------------------------
// The workspace state with which a new business starts. The interface builds
// the same state (web/rules/state/workspaceState.ts); both are checked
// against tests/db/fixtures/default_state_cases.json.

// The schema of the workspace state this release reads and writes.
inline constexpr int kWorkspaceSchema = 1;

// The record collections of a state, each a list of records with a text id
// unique within it, in the order the interface checks them.
inline constexpr const char* kWorkspaceCollections[] = {
    "employees", "clients", "sites", "assets", "requests", "orders",
    "maintenance", "services", "products", "equipment", "serviceZones",
};

// Sign-in defaults, also taken when the given text is blank: a blank name or
// type would give a state that every later workspace check refuses.
inline constexpr const char* kDefaultBusinessName = "My service business";
inline constexpr const char* kDefaultBusinessType = "Field Service";

// The five texts a new business is built from.
struct NewBusinessDetails {
  std::string business_name;
  std::string business_type;
  std::string email;  // already in normal form (trimmed, lower-case)
  std::string phone;
  std::string owner_name;  // a blank owner name takes the e-mail
};

// Schema 1 with the default settings, the roles Owner, Technician and
// Dispatcher, the owner as employee EMP-0001 with the given record id, and
// empty record collections.
Json default_workspace_state(const NewBusinessDetails& details, const std::string& owner_employee_id);

// The same with a new random (version 4) UUID for the owner's record.
Json default_workspace_state(const NewBusinessDetails& details);

// Whether a text is empty or holds only white space, as the interface's
// String.prototype.trim() counts it (Unicode white space and line ends).
bool is_blank_text(const std::string& text);

// ---------------------------------------------------------------------------
// Whether a business's stored state text can be read as its workspace
// (db/stored_state.h says what it takes).

// "The stored workspace cannot be read: <reason>. Restore a backup copy to go on."
std::string unreadable_state_message(std::string_view reason);

// The state a stored text holds; fails with unreadable_state_message and the
// reason: where the text stops being JSON, what it holds in place of an
// object, or the first member (in the order of their names) that is not of
// its kind or, for a collection, holds an entry that is not a record.
Result<Json> parse_stored_state(std::string_view text);

// Whether a member's value is of the kind the shape table gives it; any value
// is, for a member outside the table.
bool member_in_shape(std::string_view name, const Json& value);

// The same for the member's value where the scanner stands, passed over as
// JsonScanner::value() passes it: false when the text there is not one the
// reader takes, else true with in_shape told.
bool scan_member_in_shape(JsonScanner& scanner, std::string_view name, bool& in_shape);

// ---------------------------------------------------------------------------
// Changes to a workspace state, as the interface sends them after an action:
// top-level members set whole, removed, or (for arrays) rebuilt from pieces of
// the old array and new elements (applied as db/state_changes.h says).

// The answer to a state, or changes to one, that the store does not take.
inline constexpr const char* kInvalidWorkspaceStateMessage = "Invalid workspace state";

// The elements [from, to) of the old array.
struct KeptElements {
  int64_t from = 0;
  int64_t to = 0;
};
// New elements, in order.
struct PutElements {
  std::vector<Json> values;
};
using ListSegment = std::variant<KeptElements, PutElements>;

struct StateChanges {
  std::map<std::string, Json> set;
  std::vector<std::string> remove;
  std::map<std::string, std::vector<ListSegment>> lists;
};

// Reads {"set": {member: value}, "remove": [member], "lists": {member:
// [[from, to] | {"put": [value, ...]}]}}, every key optional. Fails with
// "Invalid workspace state" for anything else, and when a member appears in
// more than one of the three.
Result<StateChanges> read_state_changes(Json changes);

// ---------------------------------------------------------------------------
// The views of a business's state this process has handed its interface
// (db/handed_views.h). A save is taken only while the store holds the state
// its view's name was handed out for.

// The name of a view handed out: in JSON, the members "revision" (an
// integer) and "view" (16 hexadecimal digits, a text so that it comes back
// exactly where a number of 64 bits would not).
struct ViewName {
  int64_t revision = 0;
  std::string view;
};

// The name a save sends as its "revision" and "view" members: none when the
// revision is not an integer or the view not a text.
std::optional<ViewName> read_view_name(const Json& revision, const Json& view);

// Sets the name's "revision" and "view" members of an answer.
void put_view_name(Json& into, const ViewName& name);

// Hands the interface the view of the business's state at `revision`, of the
// given state generation, both read from the store together: the name the
// state was last handed out or saved under, or a new one, remembered as
// naming that state. Fails only with the poisoned-lock message.
Result<ViewName> hand_out_view(Database& db, const std::string& business_id, int64_t revision,
                               int64_t state_generation);

// ---------------------------------------------------------------------------
// Each business's whole WorkspaceState, stored as one JSON text in its row.
// Every operation holds the lock for its whole run and works in one
// transaction; those that write take the file's write lock first, waiting for
// another connection's writer up to the busy timeout: any failure leaves the
// stored state exactly as it was. None checks who is signed in; the callers do.

inline constexpr const char* kUnknownCatalogKindMessage = "Unknown catalog kind";
inline constexpr const char* kWorkspaceNotFoundMessage = "Workspace not found";

// The state for a caller that holds it parsed, committed whole: its members
// are checked as they are, the text written from it never read again. Gives
// the business's row as it stands once the state is committed, read in the
// same transaction, so no other write comes in between, with that state as
// its state. Fails with "Business not found" when no business has the id, and
// with "JSON nested deeper than 512 levels" for a state nesting deeper than
// kMaxStateDepth, which nothing could restore once backed up. Refuses a
// stored text that cannot be read, which stays as it is.
Result<Business> commit_parsed_workspace_state(Database& db, const std::string& business_id, const Json& state);

// Replaces the business's state with the given text, stored as given, in the
// same transaction as `keep` is handed the state it replaces, as its readers
// see it: nothing can be committed in between, so what `keep` is handed is
// exactly what the new text replaces. A failure of `keep` stores nothing.
// `keep` runs holding the store: it must not use it. Callers pass the
// compact, key-sorted text of write_json.
Status replace_workspace_state(Database& db, const std::string& business_id, const std::string& state,
                               const std::function<Status(const std::string& replaced)>& keep);

// Changes part of the business's state in place: a route that read the
// state, did slow work and wrote the state back would overwrite a commit
// made in between, so it does the slow work first and then changes the state
// read here. Reads the state, lets `change` alter it and stores the result as
// compact JSON, in one transaction: a failure anywhere leaves the stored
// state as it was. Fails with "Workspace not found" when no business has the
// id, as parse_stored_state does when the stored text cannot be read, or with
// `change`'s own failure. `change` runs holding the store: it must be quick
// and must not use it.
Status update_workspace_state(Database& db, const std::string& business_id,
                              const std::function<Status(Json& state)>& change);

// The top-level "settings" member of the business's state as the Workspace
// gives it, when the state is the one the named view was handed out for: an
// object holding that one member, or none when the state has none. Fails
// with the stale-revision message for any other state, and as the state's
// read does.
Result<Json> settings_at_revision(Database& db, const std::string& business_id, const ViewName& name);

// Whether the named view still names the business's stored state: false once
// another writer stored a state after it, or the revision came back for
// another state. Reads the revision row and the count of changes pending,
// never the state. Fails with "Business not found" or the store's failure.
Result<bool> view_is_current(Database& db, const std::string& business_id, const ViewName& name);

// The business's state as the Workspace gives it, written as write_json
// writes it, with the name of a new view of it handed to the interface:
// read under the lock in one transaction, from the kept state while it is
// current. Fails with "Business not found", or as parse_stored_state does for
// a stored text that cannot be read.
struct CurrentStateText {
  ViewName name;
  std::string text;
};
Result<CurrentStateText> current_state_text(Database& db, const std::string& business_id);

// A commit of changes: the name of the state stored, the revision stored
// with the view the save named (its view empty for a catalog given as its
// text, which names none).
struct CommittedChanges {
  ViewName name;
  // The pending changes have grown enough for fold_pending_changes to write them.
  bool fold_due = false;
};

// Applies the changes to the business's state as the Workspace gives it
// (db/workspace_text.h) and stores the result as write_json would write it,
// in one transaction, when the stored state is still the one the named view
// was handed out for. Fails with the stale-revision message otherwise,
// "Invalid workspace state" for changes that do not fit the state, and with
// the store's message; a failure stores nothing. The state stored is handed
// to the interface by the next revision of the same view, and remembered so.
Result<CommittedChanges> commit_state_changes(Database& db, const std::string& business_id, const ViewName& name,
                                              StateChanges changes);

// Writes the business's state whole once its pending changes (db/state_log.h)
// have grown halfway to what a commit allows, keeping its revision and its
// state generation: the state is the same, so a commit made against that
// revision still applies. Meant to run once a commit whose changes made it
// due has been answered, so that no commit pays for it; does nothing while
// the changes are few, unless asked to fold them whatever their number.
enum class FoldWhen { due, any_pending };
Status fold_pending_changes(Database& db, const std::string& business_id, FoldWhen when = FoldWhen::due);

// Folds the pending changes of every business, whatever their number, so
// that each stored text is whole: at sign-out and when the program closes.
// Goes on past a business that fails and answers the first failure.
Status fold_all_pending_changes(Database& db);

// The members of the state each catalog carries.
inline constexpr std::array<const char*, 2> kRegistryMembers = {"equipment", "serviceZones"};
inline constexpr std::array<const char*, 9> kPeopleMembers = {
    "clients", "employees", "sites", "assets", "roles", "roleCatalog", "roleSequence", "attendanceStandardMinutes",
    "attendance"};

// The members a catalog of the kind carries: "services" and "products" their
// own one, "registry" and "people" theirs, any other kind none.
inline std::vector<std::string_view> catalog_kind_members(std::string_view kind) {
  if (kind == "services" || kind == "products") return {kind};
  if (kind == "registry") return {kRegistryMembers.begin(), kRegistryMembers.end()};
  if (kind == "people") return {kPeopleMembers.begin(), kPeopleMembers.end()};
  return {};
}

// Merges one catalog into the business's stored state and writes the state
// back as compact JSON with keys sorted at every level. The kind, compared
// byte for byte:
// - "services", "products": the payload, whatever its type, becomes that member;
// - "registry": an object ("Invalid registry payload" otherwise) whose
//   `equipment` and `serviceZones`, where present, replace the state's;
// - "people": an object ("Invalid people payload" otherwise) whose clients,
//   employees, sites, assets, roles, roleCatalog, roleSequence,
//   attendanceStandardMinutes and attendance, where present, replace the state's;
// - anything else: "Unknown catalog kind".
// The stored state is checked first: no row fails with the database's no-row
// text, and one that cannot be read as parse_stored_state does, whatever the
// kind. Gives the revision stored, and whether a fold is due, as a commit of
// changes does. The interface, answered no revision, counts one on from the
// name it held: each name handed out for the state merged into is followed by
// the next revision of its view, naming the new state.
Result<CommittedChanges> store_catalog(Database& db, const std::string& business_id, const std::string& kind,
                                       Json payload);

}  // namespace quorin
