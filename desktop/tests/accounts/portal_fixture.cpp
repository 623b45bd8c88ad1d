/*
 * Builds the certificates, trust and portal states that the account tests run on.
 */
#include "accounts/portal_fixture.h"

namespace quorin::testing {

const TestCertificates& test_certificates() {
  // Built on the first call and then reused, so the servers and test_trust() share one authority;
  // with separate ones the client would reject the servers.
  static const TestCertificates files =
      make_test_certificates(std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "certificates");
  return files;
}

HttpsTrust test_trust() { return HttpsTrust{test_certificates().authority}; }

PortalState portal_at(const std::string& base, const std::string& google_client_id) {
  PortalState portal;
  portal.installation_id = "install-7f3a";
  portal.config.base = base;
  portal.config.google_client_id = google_client_id;
  portal.app_version = "1.0.0";
  portal.vendor_dir = std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "vendor";
  return portal;
}

}  // namespace quorin::testing
