/*
 * Tests how a Google picture becomes a data URL, piece by piece: the address filter, the
 * recognition of image bytes, the download, and the fetch that joins them. The first two tests
 * walk tables in which nullopt means refusal. The last two talk to a local HTTPS server and pass
 * test_trust(), so that a refusal comes from the rule under test and not from the certificate.
 */
#include "portal/avatar.h"

#include <gtest/gtest.h>

#include "accounts/portal_fixture.h"
#include "base/encoding.h"
#include "support/https_server.h"

namespace quorin {
namespace {

using testing::HttpsServer;
using testing::ReceivedRequest;
using testing::Reply;

// Accepted addresses come back normalised: the upper-case row with port 443 and a fragment returns
// in lower case with both removed. An empty user name or an empty port is dropped, while a real
// credential or another port is refused. The domain must match whole labels, so a name merely
// ending in the same letters fails, as does one with a trailing dot.
TEST(GooglePictureAddress, AcceptsOnlyHttpsOnGooglesPictureDomainWithoutCredentialsOrPort) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"https://lh3.googleusercontent.com/a/ACg8oc=s96-c", "https://lh3.googleusercontent.com/a/ACg8oc=s96-c"},
      {"https://googleusercontent.com/a", "https://googleusercontent.com/a"},
      {"HTTPS://LH3.GoogleUserContent.COM:443/a?sz=96#frag", "https://lh3.googleusercontent.com/a?sz=96"},
      {"  https://lh3.googleusercontent.com/a b\t\n", "https://lh3.googleusercontent.com/a%20b"},
      {"https:\\\\lh3.googleusercontent.com\\a\\b", "https://lh3.googleusercontent.com/a/b"},
      {"https://@lh3.googleusercontent.com", "https://lh3.googleusercontent.com/"},
      {"https://lh3.googleusercontent.com:/x", "https://lh3.googleusercontent.com/x"},
      {"https://lh3.googleusercontent.com?x=1", "https://lh3.googleusercontent.com/?x=1"},
      {"https://lh3.googleusercontent.com%2Ea", std::nullopt},
      {"http://lh3.googleusercontent.com/a", std::nullopt},
      {"https://user@lh3.googleusercontent.com/a", std::nullopt},
      {"https://:pw@lh3.googleusercontent.com/a", std::nullopt},
      {"https://lh3.googleusercontent.com@evil.lk/a", std::nullopt},
      {"https://lh3.googleusercontent.com:8443/a", std::nullopt},
      {"https://lh3.googleusercontent.com:0/a", std::nullopt},
      {"https://lh3.googleusercontent.com:x/a", std::nullopt},
      {"https://evilgoogleusercontent.com/a", std::nullopt},
      {"https://googleusercontent.com.evil.lk/a", std::nullopt},
      {"https://googleusercontent.com./a", std::nullopt},
      {"https://[::1]/a", std::nullopt},
      {"https:///a", std::nullopt},
      {"lh3.googleusercontent.com/a", std::nullopt},
      {"", std::nullopt},
  };
  // All rows share one assertion, so the address is printed to tell which row failed.
  for (const auto& [address, expected] : cases) {
    EXPECT_EQ(google_picture_address(address), expected) << address;
  }
}

// The three JPEG bytes ff d8 ff encode to "/9j/". The size limit is inclusive: 3 +
// (kMaxAvatarBytes - 3) bytes pass and one more is refused. Signatures cut one byte short, 7 bytes
// for PNG and 11 for WebP, are refused too.
TEST(ImageDataUrl, RecognisesJpegPngAndWebpByTheirFirstBytesWithinTheSizeLimit) {
  std::string jpeg = "\xff\xd8\xff";
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
  // The explicit length keeps the three zero bytes; without it the string would end after five
  // bytes.
  std::string webp("RIFF\x10\0\0\0WEBPVP8 ", 16);
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {jpeg, "data:image/jpeg;base64,/9j/"},
      {png, "data:image/png;base64," + to_base64(png)},
      {webp, "data:image/webp;base64," + to_base64(webp)},
      {jpeg + std::string(kMaxAvatarBytes - 3, 'x'), "data:image/jpeg;base64," + to_base64(jpeg + std::string(kMaxAvatarBytes - 3, 'x'))},
      {jpeg + std::string(kMaxAvatarBytes - 2, 'x'), std::nullopt},
      {"\xff\xd8", std::nullopt},
      {"abc", std::nullopt},
      {std::string("\x89PNG\r\n\x1a", 7), std::nullopt},
      {std::string("RIFF\x10\0\0\0WEB", 11), std::nullopt},
      {"GIF89a.......", std::nullopt},
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", std::nullopt},
  };
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(image_data_url(bytes), expected) << bytes.size() << " bytes";
  }
}

// The 302 and 404 replies carry the same valid JPEG, so only their status can cause the refusal.
// "/ok" is announced as text/plain yet gives image/jpeg, which shows that the type comes from the
// bytes.
TEST(DownloadImageDataUrl, TakesOnlyAWholeImageAnsweredWithStatus200) {
  std::string jpeg = "\xff\xd8\xff\xe0 picture";
  // The handler refers to jpeg, which is declared before the server and therefore outlives it.
  HttpsServer server(testing::test_certificates(), [&](const ReceivedRequest& request) {
    if (request.path == "/ok") return Reply{200, jpeg, "text/plain"};
    if (request.path == "/moved") return Reply{302, jpeg};
    if (request.path == "/missing") return Reply{404, jpeg};
    if (request.path == "/huge") return Reply{200, jpeg + std::string(kMaxAvatarBytes, 'x')};
    // The answer waits 3.6 seconds, so this case holds only while the download's time limit is
    // shorter than that.
    if (request.path == "/slow") return Reply{200, jpeg, "image/jpeg", std::chrono::milliseconds(3600)};
    return Reply{200, "", "", {}, true};
  });
  auto fetch = [&](const std::string& path) {
    return download_image_data_url(server.base_url() + path, testing::test_trust());
  };
  EXPECT_EQ(fetch("/ok"), "data:image/jpeg;base64," + to_base64(jpeg));
  EXPECT_EQ(fetch("/moved"), std::nullopt);
  EXPECT_EQ(fetch("/missing"), std::nullopt);
  EXPECT_EQ(fetch("/huge"), std::nullopt);
  EXPECT_EQ(fetch("/hang-up"), std::nullopt);
  EXPECT_EQ(fetch("/slow"), std::nullopt);
  EXPECT_EQ(download_image_data_url(server.base_url() + "/ok"), std::nullopt) << "the test authority is not trusted";
}

// The server would answer with JPEG bytes, and the empty request list shows that the refusal came
// before any request was sent.
TEST(FetchAvatarDataUrl, NeverContactsAnAddressOffGooglesDomain) {
  HttpsServer server(testing::test_certificates(), [](const ReceivedRequest&) { return Reply{200, "\xff\xd8\xff"}; });
  EXPECT_EQ(fetch_avatar_data_url(server.base_url() + "/a.jpg", testing::test_trust()), std::nullopt);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace quorin
