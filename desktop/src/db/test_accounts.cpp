/*
 * Builds SQL condition texts from the fixed test addresses, domains and ids, for a caller to put
 * into its own statements.
 */
#include "db/test_accounts.h"

namespace quorin {

namespace {

// Adds the quotes without escaping, so the text must hold no single quote.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

const std::string kNormalEmail = "LOWER(TRIM(email))";

std::string test_addresses() { return "(" + quoted(kDemoTestEmail) + "," + quoted(kPublicTestEmail) + ")"; }

std::string domain_pattern(const char* domain) { return quoted(std::string("%@") + domain); }

}  // namespace

std::string test_email_condition() {
  // The ORs stand without parentheses: a caller that adds an AND must wrap the whole condition.
  return kNormalEmail + " IN " + test_addresses() + " OR " + kNormalEmail + " LIKE " +
         domain_pattern(kMakerTestDomain) + " OR " + kNormalEmail + " LIKE " + domain_pattern(kReservedTestDomain);
}

std::string real_email_condition() {
  // Negates each test above, so the two must change together.
  return kNormalEmail + " NOT IN " + test_addresses() + " AND " + kNormalEmail + " NOT LIKE " +
         domain_pattern(kMakerTestDomain) + " AND " + kNormalEmail + " NOT LIKE " +
         domain_pattern(kReservedTestDomain);
}

std::string test_account_condition() {
  // The id test also catches a row whose e-mail is NULL.
  return test_email_condition() + " OR id IN (" + quoted(kTestAccountId) + "," + quoted(kDemoAccountId) + ")";
}

}  // namespace quorin
