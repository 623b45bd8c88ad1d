#pragma once
// The workspace state with which a new business starts. The interface builds
// the same state (web/rules/workspace/workspaceState.ts); both are checked against
// tests/db/fixtures/default_state_cases.json.

#include <string>

#include "base/json.h"

namespace quorin {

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

}  // namespace quorin
