// quorin-fake-portal: the maker's portal played in memory for end-to-end
// tests. It makes a certificate authority for this run, serves HTTPS on
// 127.0.0.1, prints one JSON line {"base": <portal address>, "authority":
// <the authority's PEM file>} and answers sign-up, sign-in, Google's consent
// (for the account of --google), the Google exchange and the company-profile
// sync until its standard input closes.
//
// Each line on standard input is answered with one JSON line:
// - "report": {"requests": [{"method", "path", "authorization", "body"}...],
//   "syncedProfiles": [...]}: what the portal received and accepted so far;
// - "script {...}": every later request to "path" gets the reply described:
//   {"path", "status", "body" | "bodyFile", "headers": {name: value},
//   "announcedLength", "unannounced", "gate", "gateAfter"} (see Reply in
//   support/https_server.h); answered {"scripted": path}. The update feed
//   (/api/software/updates/kvt/stable/...) offers nothing until scripted;
// - "open NAME": the answers held at the gate NAME go on; answered
//   {"opened": NAME}.
// A line it cannot read is answered {"error": "..."}.
//
//   quorin-fake-portal [--folder DIR] [--account EMAIL PASSWORD NAME]... [--google EMAIL NAME]

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "accounts/fake_portal.h"
#include "base/temporary_folder.h"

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

// The reply a "script" line describes.
quorin::Result<quorin::testing::Reply> scripted_reply(const quorin::Json& script) {
  using quorin::Json;
  quorin::testing::Reply reply;
  reply.status = script.value("status", 200);
  if (script.contains("bodyFile")) {
    std::ifstream file(script["bodyFile"].get<std::string>(), std::ios::binary);
    std::ostringstream bytes;
    if (!file.is_open() || !(bytes << file.rdbuf())) return quorin::fail("cannot read the body file");
    reply.body = bytes.str();
  } else {
    reply.body = script.value("body", "");
  }
  reply.content_type = script.value("contentType", reply.content_type);
  // Held here: the loop's range refers into it, and a temporary would be gone
  // before the first header is read.
  const Json headers = script.value("headers", Json::object());
  for (const auto& [name, value] : headers.items()) {
    reply.headers.emplace_back(name, value.get<std::string>());
  }
  if (script.contains("announcedLength")) reply.announced_length = script["announcedLength"].get<unsigned long long>();
  reply.unannounced = script.value("unannounced", false);
  reply.gate = script.value("gate", "");
  reply.gate_after = script.value("gateAfter", size_t{0});
  return reply;
}

quorin::Json run_line(quorin::testing::FakePortal& portal, const std::string& line) {
  using quorin::Json;
  if (line == "report") return report(portal);
  if (line.starts_with("open ")) {
    portal.open_gate(line.substr(5));
    return {{"opened", line.substr(5)}};
  }
  if (line.starts_with("script ")) {
    try {
      Json script = Json::parse(line.substr(7));
      quorin::Result<quorin::testing::Reply> reply = scripted_reply(script);
      if (!reply) return {{"error", reply.error()}};
      portal.script(script.at("path").get<std::string>(), *reply);
      return {{"scripted", script["path"]}};
    } catch (const std::exception& error) {
      return {{"error", error.what()}};
    }
  }
  return {{"error", "unknown command: " + line}};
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
    quorin::Result<std::filesystem::path> parent = quorin::temporary_folder();
    if (!parent) {
      std::cerr << "quorin-fake-portal: " << parent.error() << "\n";
      return 1;
    }
    std::string pattern = (*parent / "quorin-fake-portal-XXXXXX").string();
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
    if (!line.empty()) std::cout << quorin::write_json(run_line(portal, line)) << std::endl;
  }
  return 0;
}
