/*
 * Turns a list of JPEG data URLs into a PDF with one A4 page per image. Each entry goes through
 * read_page, which decodes the Base64 and reads the frame header, and then becomes three objects:
 * the image, its drawing commands and the page. Objects refer to each other by number, so the
 * order in which they are pushed must agree with the numbers written into the references. The
 * first bad page ends the run before anything is assembled.
 */
#include "pdf/report_pdf.h"

#include "base/encoding.h"
#include "pdf/jpeg_frame.h"
#include "pdf/pdf_file.h"

namespace quorin {
namespace {

constexpr std::string_view kJpegDataUrlPrefix = "data:image/jpeg;base64,";
// The second line tells readers that the file holds 8-bit data.
constexpr std::string_view kHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
// An image fills a unit square, so this matrix scales it to the whole page in points; an image of
// other proportions is stretched.
constexpr std::string_view kPageContent = "q 595.28 0 0 841.89 0 0 cm /Im0 Do Q";

struct PageImage {
  std::string jpeg;
  JpegFrame frame;
};

Result<PageImage> read_page(const std::string& page) {
  if (!page.starts_with(kJpegDataUrlPrefix)) return fail("Report pages must be JPEG");
  std::optional<std::string> jpeg = from_base64(std::string_view(page).substr(kJpegDataUrlPrefix.size()));
  if (!jpeg) return fail("Report pages must be JPEG");
  // The size test comes first because the two reads after it need those bytes; FF D8 is the marker
  // that opens a JPEG.
  if (jpeg->size() <= 3 || static_cast<uint8_t>((*jpeg)[0]) != 0xFF || static_cast<uint8_t>((*jpeg)[1]) != 0xD8) {
    return fail("Invalid report image");
  }
  Result<JpegFrame> frame = read_jpeg_frame(*jpeg);
  if (!frame.ok()) return frame.failure();
  if (frame->width > kMaxReportImageSide || frame->height > kMaxReportImageSide) return fail("Report page too large");
  return PageImage{std::move(*jpeg), *frame};
}

std::string colour_entries(const JpegFrame& frame) {
  switch (frame.colour) {
    case JpegColourModel::Grey: return "/ColorSpace /DeviceGray";
    case JpegColourModel::Cmyk:
      // The Decode pairs run from 1 to 0 to flip all four channels of a file that stores its inks
      // inverted.
      return frame.inverted_cmyk ? "/ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0]" : "/ColorSpace /DeviceCMYK";
    case JpegColourModel::Rgb: break;
  }
  return "/ColorSpace /DeviceRGB";
}

std::string image_object(const PageImage& image) {
  return pdf_stream("/Type /XObject /Subtype /Image /Width " + std::to_string(image.frame.width) + " /Height " +
                        std::to_string(image.frame.height) + " " + colour_entries(image.frame) +
                        " /BitsPerComponent 8 /Filter /DCTDecode",
                    image.jpeg);
}

}  // namespace

Result<std::string> render_report_pages_pdf(const std::vector<std::string>& pages) {
  if (pages.empty() || pages.size() > kMaxReportPages) return fail("Invalid report pages");

  // Slots 0 and 1 are held for the catalog and the page tree, which needs the finished list of
  // kids.
  std::vector<std::string> objects(2);
  objects.reserve(2 + 3 * pages.size());
  std::string kids;
  for (size_t k = 0; k < pages.size(); ++k) {
    Result<PageImage> image = read_page(pages[k]);
    if (!image.ok()) return image.failure();
    // Numbers start at 1 and two are taken: page k = 0 gets image 3, content 4 and page 5, and k =
    // 1 gets 6, 7 and 8.
    const size_t image_object_number = 3 + 3 * k;
    objects.push_back(image_object(*image));
    objects.push_back(pdf_stream("", kPageContent));
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Resources << /XObject << /Im0 " +
                      std::to_string(image_object_number) + " 0 R >> >> /Contents " +
                      std::to_string(image_object_number + 1) + " 0 R >>");
    if (!kids.empty()) kids.push_back(' ');
    kids.append(std::to_string(image_object_number + 2)).append(" 0 R");
  }
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
  return assemble_pdf(kHeader, objects);
}

}  // namespace quorin
