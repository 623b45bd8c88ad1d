#pragma once
// Test and demonstration accounts: removed at every open, and never counted as
// the installation's primary account.

#include <string>

namespace quorin {

// The maker's fixed test addresses and domains; e-mails are compared after the
// database's own TRIM and LOWER.
inline constexpr const char* kDemoTestEmail = "demo@test.quorinsolutions.com";
inline constexpr const char* kPublicTestEmail = "quorin.kvt.tester@gmail.com";
inline constexpr const char* kMakerTestDomain = "test.quorinsolutions.com";
inline constexpr const char* kReservedTestDomain = "example.test";
// Accounts with these ids are test accounts whatever their e-mail.
inline constexpr const char* kTestAccountId = "00000000-0000-4000-8000-00000000d3a0";
inline constexpr const char* kDemoAccountId = "00000000-0000-4000-8000-00000000d3a1";

// SQL condition true for rows whose e-mail is a test address.
std::string test_email_condition();

// SQL condition true for rows that are not test accounts by e-mail; a NULL
// e-mail satisfies neither this nor the one above.
std::string real_email_condition();

// SQL condition true for every test account, by e-mail or by id.
std::string test_account_condition();

}  // namespace quorin
