#pragma once
// A certificate authority made for one test run, and a server certificate
// for 127.0.0.1 and localhost that it signed (openssl command line).

#include <filesystem>

namespace quorin::testing {

struct TestCertificates {
  std::filesystem::path authority;    // the authority's certificate (PEM)
  std::filesystem::path certificate;  // the server's certificate (PEM)
  std::filesystem::path key;          // the server's private key (PEM)
};

// Writes the files into a folder of this process under `parent`; aborts the
// test program when openssl fails.
TestCertificates make_test_certificates(const std::filesystem::path& parent);

}  // namespace quorin::testing
