/*
 * Runs the key parser and the signature check over keys and signatures that the fixture makes
 * afresh, then over the same material altered in one place. An altered package, an altered comment
 * and a foreign key must each give their own message, so the texts show which check refused. The
 * feed is never queried here.
 */
#include <gtest/gtest.h>

#include "base/encoding.h"
#include "feed_fixture.h"
#include "updater/minisign.h"

namespace quorin::testing {
namespace {

using MinisignTest = FeedTest;

TEST_F(MinisignTest, SignaturesOfTheMinisignToolAreCheckedInBothForms) {
  std::string public_key = make_key_pair("release");
  std::string other_key = make_key_pair("other");
  std::filesystem::path package = test_folder_ / "package.bin";
  write_file(package, "#!/bin/sh\necho installing\n");
  const std::string bytes = read_file(package);
  auto key = parse_minisign_public_key(public_key);
  ASSERT_TRUE(key.ok()) << key.error();

  for (bool legacy : {false, true}) {
    std::string signature = sign(package, "release", legacy);
    auto comment = verify_minisign(*key, signature, bytes);
    ASSERT_TRUE(comment.ok()) << "legacy " << legacy << ": " << comment.error();
    EXPECT_EQ(*comment, "QUORIN KVT 1.1.0 for linux-x86_64") << "the signed comment is given back";
    EXPECT_EQ(verify_minisign(*key, signature, bytes + " ").error(), "The update package signature is invalid.");
    // In minisign the trusted comment has a signature of its own, so editing it alone is caught
    // although the package bytes still match.
    EXPECT_EQ(verify_minisign(*key, with_trusted_comment(signature, "QUORIN KVT 9.9.9"), bytes).error(),
              "The update signature's trusted comment is invalid.");
    EXPECT_EQ(verify_minisign(*key, sign(package, "other", legacy), bytes).error(),
              "The update package was signed with another key.");
  }
  EXPECT_EQ(verify_minisign(*key, "not base64!", bytes).error(), "The update signature could not be read.");
  EXPECT_EQ(verify_minisign(*key, to_base64("untrusted comment: x\nshort\n"), bytes).error(),
            "The update signature could not be read.");
  EXPECT_TRUE(parse_minisign_public_key(other_key).ok());
}

TEST_F(MinisignTest, AKeyFromTheSameIdButOtherBytesRefusesTheSignature) {
  std::string public_key = make_key_pair("release");
  std::filesystem::path package = test_folder_ / "package.bin";
  write_file(package, "payload");
  std::string signature = sign(package, "release");
  // Flip one bit of the key itself, keeping its id.
  std::string file = *from_base64(public_key);
  // The key file is a comment line followed by a Base64 line; this is the start of the second, and
  // the substr below stops before its newline.
  size_t line = file.find('\n') + 1;
  std::string raw = *from_base64(file.substr(line, file.find('\n', line) - line));
  // A minisign key decodes to 2 bytes of algorithm, 8 of key id and 32 of key, so index 20 lies in
  // the key, past the id at 2 to 9.
  raw[20] ^= 1;
  auto key = parse_minisign_public_key(to_base64(file.substr(0, line) + to_base64(raw) + "\n"));
  ASSERT_TRUE(key.ok());
  EXPECT_FALSE(verify_minisign(*key, signature, "payload").ok());
}

TEST(MinisignKey, MalformedKeysAreRefused) {
  // The last text has a proper comment line, but its four Base64 characters carry far fewer than
  // the 42 bytes of a key.
  for (std::string text : {std::string(""), std::string("%%%"), to_base64("no comment line\nRWQ=\n"),
                           to_base64("untrusted comment: k\nRWQ=\n")}) {
    EXPECT_EQ(parse_minisign_public_key(text).error(), "The update public key is invalid.") << text;
  }
}

}  // namespace
}  // namespace quorin::testing
