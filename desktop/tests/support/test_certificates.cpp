/*
 * Builds a short-lived certificate authority and a server certificate by running the openssl
 * command line. The three commands depend on each other's files: the authority first, then the
 * server's key and request, then the signing of that request.
 */
#include "support/test_certificates.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace quorin::testing {
namespace {

// The command's own output is discarded, so the failure message carries the whole command to run
// again by hand.
void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    std::fprintf(stderr, "test certificates: command failed: %s\n", command.c_str());
    std::abort();
  }
}

}  // namespace

TestCertificates make_test_certificates(const std::filesystem::path& parent) {
  // CTest runs every test case as a process of its own, several at a time:
  // each process makes its own authority so that none overwrites another's.
  std::filesystem::path folder = parent / ("run-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TestCertificates files{folder / "authority.pem", folder / "server.pem", folder / "server.key"};
  std::string dir = folder.string();
  // The temporary stream closes at the end of this statement, so the file is complete before
  // openssl reads it.
  std::ofstream(folder / "server.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                          "basicConstraints=CA:FALSE\n";
  // Without -nodes openssl would ask for a passphrase to encrypt the key.
  run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj '/CN=Quorin Test Authority'"
      " -keyout '" + dir + "/authority.key' -out '" + files.authority.string() + "'");
  run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj '/CN=localhost'"
      " -keyout '" + files.key.string() + "' -out '" + dir + "/server.csr'");
  run("openssl x509 -req -days 2 -in '" + dir + "/server.csr' -CA '" + files.authority.string() + "' -CAkey '" + dir +
      "/authority.key' -CAcreateserial -extfile '" + dir + "/server.ext' -out '" + files.certificate.string() + "'");
  return files;
}

}  // namespace quorin::testing
