// quorin-fake-portal: the maker's portal played in memory for end-to-end
// tests. It makes a certificate authority for this run, serves HTTPS on
// 127.0.0.1, prints one JSON line {"base": <portal address>, "authority":
// <the authority's PEM file>} and answers sign-up, sign-in, the Google
// exchange and the company-profile sync until its standard input closes.
//
//   quorin-fake-portal [--folder DIR] [--account EMAIL PASSWORD NAME]...

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "accounts/fake_portal.h"

int main(int argc, char** argv) {
  std::filesystem::path folder;
  struct Account {
    std::string email, password, name;
  };
  std::vector<Account> accounts;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (option == "--account" && i + 3 < argc) {
      accounts.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
      i += 3;
    } else {
      std::cerr << "usage: quorin-fake-portal [--folder DIR] [--account EMAIL PASSWORD NAME]...\n";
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

  quorin::Json ready = {{"base", portal.base_url()}, {"authority", certificates.authority.string()}};
  std::cout << quorin::write_json(ready) << std::endl;

  char buffer[256];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
