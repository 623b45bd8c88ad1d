#pragma once
// JPEG files for the report tests: hand-made headers for the frame parser,
// and real images from ImageMagick for the readers.

#include <string>
#include <string_view>
#include <vector>

namespace quorin::pdf_test {

// Start-of-image, the given segments, then a minimal frame of the given
// marker code, size, precision and component count, a scan and end-of-image.
std::string jpeg_with_frame(int width, int height, unsigned char frame_code = 0xC0, int components = 3,
                            int precision = 8, std::string_view before_frame = "");

// A segment: 0xFF, the marker code and a length covering `data`.
std::string jpeg_segment(unsigned char code, std::string_view data);

// "data:image/jpeg;base64," and the Base64 of the bytes.
std::string jpeg_data_url(std::string_view jpeg);

// An image of one colour made by ImageMagick's convert with the given
// extra options (e.g. "-colorspace CMYK"), as JPEG bytes.
std::string convert_jpeg(const std::string& colour, int width, int height, const std::string& options = "");

}  // namespace quorin::pdf_test
