/*
 * Finds a JPEG's size and colour model by hopping from marker to marker until the frame header,
 * stopping at the scan data. Markers without a length are stepped over, other segments are jumped
 * by their stated length, and an Adobe segment on the way is remembered. That flag matters only
 * for four-component frames, and only when the segment precedes the frame header.
 */
#include "pdf/jpeg_frame.h"

#include <cstdint>

namespace quorin {
namespace {

constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kLosslessFrame = 0xC3;
constexpr uint8_t kAdobeSegment = 0xEE;

const char kDimensionsMessage[] = "Invalid JPEG dimensions";
const char kUnsupportedMessage[] = "Unsupported JPEG format";

// Markers with no length word after them: a stuffed zero, TEM, the restart markers and start of
// image. Reading a length here would send the walk to a wrong place.
bool stands_alone(uint8_t code) { return code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD8); }

bool is_frame_header(uint8_t code) { return code >= 0xC0 && code <= 0xC3; }

bool is_adobe_segment(std::string_view b, size_t m, size_t length) {
  return b[m] == static_cast<char>(kAdobeSegment) && length >= 2 + 5 && b.substr(m + 3, 5) == "Adobe";
}

}  // namespace

Result<JpegFrame> read_jpeg_frame(std::string_view b) {
  auto byte = [&](size_t at) { return static_cast<uint8_t>(b[at]); };
  auto word = [&](size_t at) { return (byte(at) << 8) | byte(at + 1); };
  const size_t n = b.size();
  bool adobe = false;
  size_t p = 2;
  while (true) {
    while (p < n && byte(p) != 0xFF) ++p;
    if (p >= n) return fail(kDimensionsMessage);
    while (p < n && byte(p) == 0xFF) ++p;  // the marker's own 0xFF and any fill bytes
    if (p >= n) return fail(kDimensionsMessage);
    const size_t m = p;
    const uint8_t code = byte(m);
    if (code == kEndOfImage || code == kStartOfScan) return fail(kDimensionsMessage);
    if (stands_alone(code)) {
      p = m + 1;
      continue;
    }
    // The length bytes sit at m + 1 and m + 2, so both must lie inside the data before word reads
    // them.
    if (m + 2 >= n) return fail(kDimensionsMessage);
    const size_t length = word(m + 1);
    if (length < 2) return fail(kDimensionsMessage);
    if (is_frame_header(code)) {
      // Precision, height, width and the component count, then three bytes
      // a component; the whole segment must be present.
      if (length < 8 || m + length >= n) return fail(kDimensionsMessage);
      const int components = byte(m + 8);
      // Three components need a length of 8 + 9 = 17; any other value means the header contradicts
      // itself.
      if (length != 8u + 3u * components) return fail(kDimensionsMessage);
      JpegFrame frame;
      frame.height = word(m + 4);
      frame.width = word(m + 6);
      if (frame.width == 0 || frame.height == 0) return fail(kDimensionsMessage);
      if (code == kLosslessFrame || byte(m + 3) != 8) return fail(kUnsupportedMessage);
      switch (components) {
        case 1: frame.colour = JpegColourModel::Grey; break;
        case 3: frame.colour = JpegColourModel::Rgb; break;
        case 4:
          frame.colour = JpegColourModel::Cmyk;
          frame.inverted_cmyk = adobe;
          break;
        default: return fail(kUnsupportedMessage);
      }
      return frame;
    }
    if (m + length < n && is_adobe_segment(b, m, length)) adobe = true;
    // The length counts its own two bytes but not the marker code, hence the extra 1: with m = 3
    // and length 16 the next search starts at 20.
    p = m + 1 + length;
    if (p >= n) return fail(kDimensionsMessage);
  }
}

}  // namespace quorin
