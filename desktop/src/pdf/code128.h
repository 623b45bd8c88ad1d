#pragma once
// The linear barcode of a client pass: Code 128, code set B only, as an SVG
// data URL with 10 modules of quiet zone on each side.

#include <string>
#include <string_view>

#include "base/result.h"

namespace quorin {

// Fails with "Unsupported barcode text" when a character is outside the
// code set B characters U+0020 to U+007F.
Result<std::string> code128_svg(std::string_view text);

}  // namespace quorin
