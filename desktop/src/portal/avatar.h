#pragma once
// The owner's Google profile picture, fetched once after a Google sign-in and
// kept as a self-contained image data URL. Every failure gives nothing: the
// interface then shows the owner's initial instead.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/https_client.h"

namespace quorin {

// Google serves account pictures on this domain and its subdomains.
inline constexpr std::string_view kGooglePictureDomain = "googleusercontent.com";
inline constexpr std::chrono::milliseconds kAvatarTimeout{3000};
inline constexpr size_t kMaxAvatarBytes = 262'144;
// A picture needs at least the three bytes that open a JPEG.
inline constexpr size_t kMinAvatarBytes = 3;

// The address to download, rebuilt from its parsed parts, when `address` is
// an https address on Google's picture domain or a subdomain of it, without
// user name, password or a port other than 443; none otherwise.
std::optional<std::string> google_picture_address(std::string_view address);

// "data:<type>;base64,<Base64>" for 3 to 262,144 bytes of a JPEG, PNG or
// WebP image, recognised by its first bytes; none for anything else.
std::optional<std::string> image_data_url(std::string_view bytes);

// Downloads `url` (no redirect followed, 3 s for the whole exchange) and
// gives its image data URL when the status is 200.
std::optional<std::string> download_image_data_url(const std::string& url, const HttpsTrust& trust = {});

// google_picture_address, then download_image_data_url. Never fails.
std::optional<std::string> fetch_avatar_data_url(std::string_view address, const HttpsTrust& trust = {});

}  // namespace quorin
