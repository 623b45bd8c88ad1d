/*
 * Builds JPEG bytes by hand, segment by segment, for tests that need exact headers, and asks
 * ImageMagick for real images where a reader must decode them.
 */
#include "jpeg_samples.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "pdf_tools.h"

namespace quorin::pdf_test {

std::string jpeg_segment(unsigned char code, std::string_view data) {
  std::string segment{'\xFF', static_cast<char>(code)};
  // The length counts its own two bytes and is stored high byte first: 14 data bytes give 16,
  // written 00 10. Data over 65533 bytes would not fit.
  size_t length = data.size() + 2;
  segment.push_back(static_cast<char>(length >> 8));
  segment.push_back(static_cast<char>(length & 0xFF));
  segment.append(data);
  return segment;
}

std::string jpeg_with_frame(int width, int height, unsigned char frame_code, int components, int precision,
                            std::string_view before_frame) {
  // Height precedes width, as in a real frame header: a height of 1754 is written 06 DA. Three
  // bytes per component follow, so three components make 15 bytes of data.
  std::string frame{static_cast<char>(precision), static_cast<char>(height >> 8), static_cast<char>(height & 0xFF),
                    static_cast<char>(width >> 8), static_cast<char>(width & 0xFF), static_cast<char>(components)};
  for (int c = 0; c < components; ++c) frame.append({static_cast<char>(c + 1), '\x11', '\x00'});
  std::string jpeg = "\xFF\xD8";
  // Inserted raw, so callers can pass whole segments, fill bytes or plain junk.
  jpeg.append(before_frame);
  jpeg.append(jpeg_segment(frame_code, frame));
  jpeg.append(jpeg_segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)));
  jpeg.append("\x12\x34\xFF\xD9");
  return jpeg;
}

std::string jpeg_data_url(std::string_view jpeg) { return "data:image/jpeg;base64," + to_base64(jpeg); }

std::string convert_jpeg(const std::string& colour, int width, int height, const std::string& options) {
  TempFolder folder;
  std::string file = folder.path("image.jpg");
  // Quotes shield the colour's # from the shell; the options stay unquoted so that they split into
  // separate arguments.
  ToolRun run = run_tool("convert -size " + std::to_string(width) + "x" + std::to_string(height) + " 'xc:" + colour +
                         "' " + options + " '" + file + "'");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  return read_file(file);
}

}  // namespace quorin::pdf_test
