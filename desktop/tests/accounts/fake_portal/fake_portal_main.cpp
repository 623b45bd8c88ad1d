// quorin-fake-portal: the maker's portal played in memory for end-to-end
// tests. It makes a certificate authority for this run, serves HTTPS on
// 127.0.0.1, prints one JSON line {"base": <portal address>, "authority":
// <the authority's PEM file>} and answers sign-up, sign-in, Google's consent
// (for the account of --google), the Google exchange and the company-profile
// sync until its standard input closes.
//
// Each line "report" on standard input is answered with one JSON line,
// {"requests": [{"method", "path", "authorization", "body"}...],
//  "syncedProfiles": [...]}: what the portal received and accepted so far.
//
//   quorin-fake-portal [--folder DIR] [--account EMAIL PASSWORD NAME]... [--google EMAIL NAME]

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "accounts/fake_portal.h"

namespace {

struct Account {
  std::string email, password, name;
};

quorin::Json report(const quorin::testing::FakePortal& portal) {
  using quorin::Json;
  Json requests = Json::array();
  for (const quorin::testing::ReceivedRequest& request : portal.requests()) {
    auto authorization = request.headers.find("authorization");
    quorin::Result<Json> body = quorin::read_json(request.body);
    requests.push_back({{"method", request.method},
                        {"path", request.path},
                        {"authorization", authorization == request.headers.end() ? Json() : Json(authorization->second)},
                        {"body", body ? *body : Json(request.body)}});
  }
  return {{"requests", requests}, {"syncedProfiles", portal.synced_profiles()}};
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder;
  std::vector<Account> accounts;
  std::optional<Account> google;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (option == "--account" && i + 3 < argc) {
      accounts.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
      i += 3;
    } else if (option == "--google" && i + 2 < argc) {
      google = Account{argv[i + 1], "", argv[i + 2]};
      i += 2;
    } else {
      std::cerr << "usage: quorin-fake-portal [--folder DIR] [--account EMAIL PASSWORD NAME]... "
                   "[--google EMAIL NAME]\n";
      return 2;
    }
  }
  if (folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorin-fake-portal-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("quorin-fake-portal");
      return 1;
    }
    folder = pattern;
  }

  quorin::testing::TestCertificates certificates = quorin::testing::make_test_certificates(folder);
  quorin::testing::FakePortal portal(certificates);
  for (const Account& account : accounts) portal.add_account(account.email, account.password, account.name);
  if (google) portal.set_google_account(google->email, google->name);

  quorin::Json ready = {{"base", portal.base_url()}, {"authority", certificates.authority.string()}};
  std::cout << quorin::write_json(ready) << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "report") std::cout << quorin::write_json(report(portal)) << std::endl;
  }
  return 0;
}
