#pragma once
// What the account tests share: one certificate authority per run, trusted
// only through the HTTPS client's test seam, and portal states pointing at a
// fake portal.

#include <string>

#include "net/https_client.h"
#include "portal/portal_state.h"
#include "support/test_certificates.h"

namespace quorin::testing {

const TestCertificates& test_certificates();
HttpsTrust test_trust();

// A portal state for `base` with a fixed installation id and version.
PortalState portal_at(const std::string& base, const std::string& google_client_id = "");

}  // namespace quorin::testing
