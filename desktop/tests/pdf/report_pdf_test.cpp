/*
 * Tests the report PDF from both sides: as exact bytes, and as outside readers see it. Hand-made
 * JPEG headers drive the layout, refusal and frame parser cases, since the writer embeds the image
 * bytes without needing a decodable picture. Images made by ImageMagick go through qpdf, pdfimages
 * and pdftoppm, which do have to open them. Expected texts pin object numbers, spacing and
 * messages, so a change in the writer's output order shows up here first.
 */
#include "pdf/report_pdf.h"

#include <gtest/gtest.h>

#include "pdf/jpeg_frame.h"
#include "jpeg_samples.h"
#include "pdf_tools.h"

#include <regex>
#include <sstream>

namespace quorin {
namespace {

using namespace pdf_test;

// A filler segment to step over: size counts the data alone, so 14 gives 18 bytes with the marker
// and length.
std::string app_segment(size_t size) { return jpeg_segment(0xE0, std::string(size, 'j')); }

TEST(ReportPdf, OnePageFileHasTheExactLayout) {
  std::string jpeg = jpeg_with_frame(1240, 1754);
  auto pdf = render_report_pages_pdf({jpeg_data_url(jpeg)});
  ASSERT_TRUE(pdf.ok()) << pdf.error();
  // Object 1 starts at offset 15, the 9 bytes of the version line plus the 6 of the binary
  // comment, and the xref entry at the end must say so. Length 36 is the exact size of the drawing
  // commands without the newline before endstream.
  std::string expected_start = std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") +
                               "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                               "2 0 obj\n<< /Type /Pages /Kids [5 0 R] /Count 1 >>\nendobj\n"
                               "3 0 obj\n<< /Type /XObject /Subtype /Image /Width 1240 /Height 1754 /ColorSpace "
                               "/DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                               std::to_string(jpeg.size()) + " >>\nstream\n" + jpeg +
                               "\nendstream\nendobj\n"
                               "4 0 obj\n<< /Length 36 >>\nstream\nq 595.28 0 0 841.89 0 0 cm /Im0 Do Q\nendstream\n"
                               "endobj\n"
                               "5 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Resources << "
                               "/XObject << /Im0 3 0 R >> >> /Contents 4 0 R >>\nendobj\nxref\n0 6\n"
                               "0000000000 65535 f \n0000000015 00000 n \n";
  // Compares the file up to the xref entry of object 1; the later offsets are not pinned here.
  EXPECT_EQ(pdf->substr(0, expected_start.size()), expected_start);
  // Size 6 counts the five objects and the free entry 0. The file must end at %%EOF, without a
  // newline.
  EXPECT_NE(pdf->find("trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n"), std::string::npos);
  EXPECT_EQ(pdf->substr(pdf->size() - 5), "%%EOF");
}

// Objects 1 and 2 are the catalog and page tree; each page then adds image, content and page, in
// that order. Page two therefore takes 6, 7 and 8, and the page tree lists 5 and 8.
TEST(ReportPdf, TwoPagesNumberTheirObjectsInThrees) {
  auto pdf = render_report_pages_pdf({jpeg_data_url(jpeg_with_frame(10, 20)), jpeg_data_url(jpeg_with_frame(30, 40))});
  ASSERT_TRUE(pdf.ok()) << pdf.error();
  EXPECT_NE(pdf->find("2 0 obj\n<< /Type /Pages /Kids [5 0 R 8 0 R] /Count 2 >>"), std::string::npos);
  EXPECT_NE(pdf->find("8 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Resources << /XObject "
                      "<< /Im0 6 0 R >> >> /Contents 7 0 R >>"),
            std::string::npos);
  EXPECT_NE(pdf->find("6 0 obj\n<< /Type /XObject /Subtype /Image /Width 30 /Height 40 "), std::string::npos);
}

// Real images of each colour model open in the readers, are listed with
// their own colour space and show their colour.
TEST(ReportPdf, ReadersShowGreyRgbCmykAndProgressivePages) {
  struct Page {
    std::string options;
    std::string listed_colour;
    int components;
  };
  // The expected colour name and component count are what pdfimages prints for each kind;
  // progressive coding changes neither.
  std::vector<Page> kinds = {{"", "rgb", 3},
                             {"-colorspace Gray", "gray", 1},
                             {"-colorspace CMYK", "cmyk", 4},
                             {"-interlace JPEG", "rgb", 3}};
  std::vector<std::string> pages;
  // The colour is (204, 34, 34) in RGB, which the pixel limits further down rely on.
  for (const Page& kind : kinds) pages.push_back(jpeg_data_url(convert_jpeg("#cc2222", 60, 85, kind.options)));
  auto pdf = render_report_pages_pdf(pages);
  ASSERT_TRUE(pdf.ok()) << pdf.error();

  TempFolder folder;
  PdfInfo info = check_pdf(folder, "report.pdf", *pdf);
  EXPECT_EQ(info.pages, 4);
  EXPECT_NE(info.page_size.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info.page_size;

  ToolRun list = run_tool("pdfimages -list '" + folder.path("report.pdf") + "'");
  ASSERT_EQ(list.exit_code, 0) << list.output;
  std::vector<std::string> rows = nonblank_lines(list.output);
  // pdfimages prints a heading and a dashed rule before its rows, so image k is found in row 2 +
  // k.
  ASSERT_EQ(rows.size(), 2 + kinds.size()) << list.output;
  for (size_t k = 0; k < kinds.size(); ++k) {
    std::istringstream row(rows[2 + k]);
    std::string page, num, type, width, height, colour, comp, bpc, enc;
    // The columns are split at white space, so the order of these variables has to follow the
    // tool's column order.
    row >> page >> num >> type >> width >> height >> colour >> comp >> bpc >> enc;
    EXPECT_EQ(page, std::to_string(k + 1));
    EXPECT_EQ(type + " " + width + "x" + height, "image 60x85");
    EXPECT_EQ(colour, kinds[k].listed_colour) << rows[2 + k];
    EXPECT_EQ(comp, std::to_string(kinds[k].components));
    EXPECT_EQ(enc, "jpeg");
  }

  // Render each page small and read the centre pixel: red pages must look
  // red (an uninverted CMYK page would come out cyan-ish), the grey one grey.
  ToolRun render = run_tool("pdftoppm -r 10 '" + folder.path("report.pdf") + "' '" + folder.path("page") + "'");
  ASSERT_EQ(render.exit_code, 0) << render.output;
  for (size_t k = 0; k < kinds.size(); ++k) {
    // pdftoppm pads page numbers to the width of the page count. Four pages give page-1.ppm, but
    // ten or more would give page-01.ppm and need another name here. The txt: output starts with a
    // header line, which tail drops.
    ToolRun pixel = run_tool("convert '" + folder.path("page-" + std::to_string(k + 1) + ".ppm") +
                             "' -gravity center -crop 1x1+0+0 -depth 8 txt:- | tail -1");
    std::smatch rgb;
    ASSERT_TRUE(std::regex_search(pixel.output, rgb, std::regex("\\((\\d+),(\\d+),(\\d+)\\)"))) << pixel.output;
    int r = std::stoi(rgb[1]), g = std::stoi(rgb[2]), b = std::stoi(rgb[3]);
    if (kinds[k].components == 1) {
      EXPECT_TRUE(r == g && g == b) << pixel.output;
    } else {
      // The limits sit well away from 204 and 34, leaving room for JPEG loss and the readers' CMYK
      // conversion.
      EXPECT_GT(r, 150) << kinds[k].options << " " << pixel.output;
      EXPECT_LT(g, 90) << kinds[k].options << " " << pixel.output;
      EXPECT_LT(b, 90) << kinds[k].options << " " << pixel.output;
    }
  }
}

TEST(ReportPdf, PagesAreListedByPdfimages) {
  // 100 pages is the most a report may have; 101 are refused below. One image is converted and
  // reused, which avoids a hundred tool runs.
  std::vector<std::string> pages(100, jpeg_data_url(convert_jpeg("white", 20, 28)));
  auto pdf = render_report_pages_pdf(pages);
  ASSERT_TRUE(pdf.ok()) << pdf.error();
  TempFolder folder;
  EXPECT_EQ(check_pdf(folder, "hundred.pdf", *pdf).pages, 100);
  ToolRun list = run_tool("pdfimages -list '" + folder.path("hundred.pdf") + "'");
  // 100 image rows plus the two heading lines.
  EXPECT_EQ(nonblank_lines(list.output).size(), 102u);
}

TEST(ReportPdf, RefusesBadPagesWithTheirMessages) {
  std::string good = jpeg_data_url(jpeg_with_frame(100, 100));
  std::string good_jpeg = jpeg_with_frame(100, 100);
  // A three-component sample is 35 bytes whatever its dimensions, which encodes to 48 characters
  // ending in one "="; the loop strips it.
  std::string url_without_padding = jpeg_data_url(jpeg_with_frame(100, 101));
  while (url_without_padding.back() == '=') url_without_padding.pop_back();
  ASSERT_NE(url_without_padding.size() % 4, 0u);
  struct Case {
    std::string label;
    std::vector<std::string> pages;
    std::string message;
  };
  // The prefix "data:image/jpeg;base64," is 23 characters long, so substr(23) is the bare Base64
  // and position 30 lies inside it. "frame cut short" keeps 11 bytes: start-of-image, marker,
  // length, precision, height and width, but not the component count. Frame code 0xC3 is
  // recognised and refused as unsupported, while 0xC9 is not taken for a frame at all, so it ends
  // as invalid dimensions. One bad page refuses the whole report, even after a good one.
  std::vector<Case> cases = {
      {"no pages", {}, "Invalid report pages"},
      {"101 pages", std::vector<std::string>(101, good), "Invalid report pages"},
      {"png", {good, "data:image/png;base64,iVBORw0KGgo="}, "Report pages must be JPEG"},
      {"prefix only, upper case", {"DATA:IMAGE/JPEG;BASE64," + good.substr(23)}, "Report pages must be JPEG"},
      {"missing padding", {url_without_padding}, "Report pages must be JPEG"},
      {"white space in base64", {good.substr(0, 30) + "\n" + good.substr(30)}, "Report pages must be JPEG"},
      {"short prefix", {"data:image/jpeg;base64"}, "Report pages must be JPEG"},
      {"empty image", {"data:image/jpeg;base64,"}, "Invalid report image"},
      {"three bytes", {jpeg_data_url("\xFF\xD8\xFF")}, "Invalid report image"},
      {"not a jpeg", {jpeg_data_url("GIF89a....")}, "Invalid report image"},
      {"no frame before scan", {jpeg_data_url("\xFF\xD8" + jpeg_segment(0xDA, "ab") + "\xFF\xD9")},
       "Invalid JPEG dimensions"},
      {"end before frame", {jpeg_data_url("\xFF\xD8\xFF\xD9\x00")}, "Invalid JPEG dimensions"},
      {"no marker at all", {jpeg_data_url("\xFF\xD8hello")}, "Invalid JPEG dimensions"},
      {"ends in fill bytes", {jpeg_data_url("\xFF\xD8\xFF\xFF\xFF")}, "Invalid JPEG dimensions"},
      {"segment length 1", {jpeg_data_url(jpeg_with_frame(10, 10, 0xC0, 3, 8, "\xFF\xE0\x00\x01"))},
       "Invalid JPEG dimensions"},
      {"segment past the end", {jpeg_data_url("\xFF\xD8\xFF\xE0\x00\x40" "abc")}, "Invalid JPEG dimensions"},
      {"arithmetic frame only", {jpeg_data_url(jpeg_with_frame(10, 10, 0xC9))}, "Invalid JPEG dimensions"},
      {"frame cut short", {jpeg_data_url(good_jpeg.substr(0, 2 + 9))}, "Invalid JPEG dimensions"},
      {"zero width", {jpeg_data_url(jpeg_with_frame(0, 10))}, "Invalid JPEG dimensions"},
      {"zero height", {jpeg_data_url(jpeg_with_frame(10, 0))}, "Invalid JPEG dimensions"},
      {"lossless", {jpeg_data_url(jpeg_with_frame(10, 10, 0xC3))}, "Unsupported JPEG format"},
      {"12-bit", {jpeg_data_url(jpeg_with_frame(10, 10, 0xC1, 3, 12))}, "Unsupported JPEG format"},
      {"two components", {jpeg_data_url(jpeg_with_frame(10, 10, 0xC0, 2))}, "Unsupported JPEG format"},
      {"no components", {jpeg_data_url(jpeg_with_frame(10, 10, 0xC0, 0))}, "Unsupported JPEG format"},
      {"too wide", {good, jpeg_data_url(jpeg_with_frame(5001, 10))}, "Report page too large"},
      {"too high", {jpeg_data_url(jpeg_with_frame(10, 5001))}, "Report page too large"},
  };
  for (const Case& c : cases) {
    auto pdf = render_report_pages_pdf(c.pages);
    ASSERT_FALSE(pdf.ok()) << c.label;
    EXPECT_EQ(pdf.error(), c.message) << c.label;
  }
}

// Calls the frame parser directly, because the PDF alone would not show which header it read.
TEST(ReportPdf, FindsTheFrameHeaderPastOtherMarkers) {
  std::string app = app_segment(14);
  struct Case {
    std::string label;
    std::string jpeg;
    int width, height;
    JpegColourModel colour;
    bool inverted;
  };
  // 5000 by 5000 is the largest size accepted; 5001 on either side is refused above. The markers
  // 0xD0 and 0x01 have no length field, so a parser that read one after them would jump to the
  // wrong place. The Adobe segment contains zero bytes, hence its explicit length of 12, and its
  // presence is what turns `inverted` on for an otherwise equal CMYK frame.
  std::vector<Case> cases = {
      {"largest page", jpeg_with_frame(5000, 5000), 5000, 5000, JpegColourModel::Rgb, false},
      {"restart and fill bytes", jpeg_with_frame(7, 9, 0xC0, 3, 8, app + "\xFF\xD0\xFF\xFF\xFF\x01"), 7, 9,
       JpegColourModel::Rgb, false},
      {"junk before a marker", jpeg_with_frame(7, 9, 0xC0, 1, 8, "junk"), 7, 9, JpegColourModel::Grey, false},
      {"extended sequential", jpeg_with_frame(3, 4, 0xC1), 3, 4, JpegColourModel::Rgb, false},
      {"progressive", jpeg_with_frame(3, 4, 0xC2), 3, 4, JpegColourModel::Rgb, false},
      {"cmyk", jpeg_with_frame(3, 4, 0xC0, 4), 3, 4, JpegColourModel::Cmyk, false},
      {"adobe cmyk", jpeg_with_frame(3, 4, 0xC0, 4, 8, jpeg_segment(0xEE, std::string("Adobe\0\x64\0\0\0\0\x02", 12))),
       3, 4, JpegColourModel::Cmyk, true},
  };
  for (const Case& c : cases) {
    auto frame = read_jpeg_frame(c.jpeg);
    ASSERT_TRUE(frame.ok()) << c.label << ": " << frame.error();
    EXPECT_EQ(frame->width, c.width) << c.label;
    EXPECT_EQ(frame->height, c.height) << c.label;
    EXPECT_EQ(frame->colour, c.colour) << c.label;
    EXPECT_EQ(frame->inverted_cmyk, c.inverted) << c.label;
  }
  // cases.back() has to remain the Adobe case, since the reversed /Decode array is expected for
  // inverted CMYK. The grey page beside it must get no /Decode entry.
  auto pdf = render_report_pages_pdf({jpeg_data_url(cases.back().jpeg), jpeg_data_url(jpeg_with_frame(5, 5, 0xC0, 1))});
  ASSERT_TRUE(pdf.ok()) << pdf.error();
  EXPECT_NE(pdf->find("/ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0] /BitsPerComponent 8"), std::string::npos);
  EXPECT_NE(pdf->find("/ColorSpace /DeviceGray /BitsPerComponent 8"), std::string::npos);
}

}  // namespace
}  // namespace quorin
