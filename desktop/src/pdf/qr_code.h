#pragma once
// The QR code of a client pass: version 1, error correction level L, byte
// mode, mask pattern 0, as a 29 x 29 module SVG (4 modules of quiet zone).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace quorin {

inline constexpr size_t kQrCapacityBytes = 17;

// The SVG data URL of the text's UTF-8 bytes, or "Pass identifier exceeds
// QR capacity" for more than 17 bytes. The same text always gives the same
// bytes.
Result<std::string> qr_svg(std::string_view text);

// Packs bits eight at a time, the first bit as the most significant.
std::vector<uint8_t> pack_bits_msb_first(const std::vector<bool>& bits);

}  // namespace quorin
