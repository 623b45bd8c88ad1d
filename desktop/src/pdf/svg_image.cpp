/*
 * Builds an SVG as text: the constructor writes the opening part, add_dark appends rectangles, and
 * data_url encodes the result.
 */
#include "pdf/svg_image.h"

#include "base/encoding.h"

namespace quorin {

SvgImage::SvgImage(int width, int height, std::string_view view_box, std::string_view background_width,
                   std::string_view background_height) {
  // The root and the black group stay open here so that rectangles can follow; each inherits the
  // group's fill.
  text_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
          std::to_string(height) + "\" viewBox=\"" + std::string(view_box) +
          "\" shape-rendering=\"crispEdges\"><rect width=\"" + std::string(background_width) + "\" height=\"" +
          std::string(background_height) + "\" fill=\"white\"/><g fill=\"black\">";
}

void SvgImage::add_dark(const SvgRect& rect) {
  text_ += "<rect x=\"" + std::to_string(rect.x) + "\" y=\"" + std::to_string(rect.y) + "\" width=\"" +
           std::to_string(rect.width) + "\" height=\"" + std::to_string(rect.height) + "\"/>";
}

// The closing tags go on a temporary copy, so text_ stays open and more rectangles may be added
// after a call.
std::string SvgImage::data_url() const { return "data:image/svg+xml;base64," + to_base64(text_ + "</g></svg>"); }

}  // namespace quorin
