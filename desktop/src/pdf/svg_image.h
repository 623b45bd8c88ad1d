#pragma once
// The small SVG documents of the pass barcodes: white background, a black
// group of rectangles, delivered as a Base64 data URL.

#include <string>
#include <string_view>

namespace quorin {

struct SvgRect {
  int x, y, width, height;
};

class SvgImage {
 public:
  // The root element and its background.
  SvgImage(int width, int height, std::string_view view_box, std::string_view background_width,
           std::string_view background_height);

  void add_dark(const SvgRect& rect);

  // "data:image/svg+xml;base64," and the finished document in Base64.
  std::string data_url() const;

 private:
  std::string text_;
};

}  // namespace quorin
