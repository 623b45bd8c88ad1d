#pragma once
// What a PDF page needs to know of a JPEG file without decoding it: its size
// and colour model, read from the frame header.

#include <string_view>

#include "base/result.h"

namespace quorin {

enum class JpegColourModel { Grey, Rgb, Cmyk };

struct JpegFrame {
  int width = 0;
  int height = 0;
  JpegColourModel colour = JpegColourModel::Rgb;
  // Adobe's encoders store CMYK inverted and mark the file with an "Adobe"
  // application segment; readers must be told to invert it back.
  bool inverted_cmyk = false;
};

// Walks the segments after the start-of-image marker to the first frame
// header (baseline, extended, progressive or lossless). Fails with "Invalid
// JPEG dimensions" when there is none before the scan data, when it is cut
// short or when it gives a zero width or height, and with "Unsupported JPEG
// format" for what the PDF DCT filter cannot show: lossless frames,
// precisions other than 8 bits and component counts other than 1, 3 and 4.
// The bytes must already be known to start with 0xFF 0xD8.
Result<JpegFrame> read_jpeg_frame(std::string_view bytes);

}  // namespace quorin
