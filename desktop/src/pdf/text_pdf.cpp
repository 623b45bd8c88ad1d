#include "pdf/text_pdf.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/encoding.h"
#include "base/white_space.h"
#include "pdf/pdf_file.h"

namespace quorin {
namespace {

constexpr std::string_view kHeader = "%PDF-1.4\n";
constexpr std::string_view kTextBlockStart = "BT /F1 11 Tf 0.12 0.19 0.27 rg";
constexpr int kFirstBaseline = 790;
constexpr int kLineStep = 17;

// Advance widths of Helvetica's printable ASCII characters (space to "~"), in
// thousandths of the font size, as its font metrics give them; a character
// Helvetica cannot show prints as a space.
constexpr std::array<uint16_t, 95> kHelveticaWidths = {
    278, 278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333, 278, 278,   // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P to _
    222, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // ` to o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,        // p to ~
};
constexpr int kFontSize = 11;
constexpr int kLeftMargin = 48;
// A printed line ends this far from the page's right edge at the latest.
constexpr int kRightMargin = 24;
constexpr int kPageWidth = 595;
// The widest a printed line may be, in thousandths of the font size.
constexpr uint32_t kLineWidth = (kPageWidth - kLeftMargin - kRightMargin) * 1000 / kFontSize;

uint32_t printed_width(char32_t c) {
  return c >= 0x20 && c <= 0x7E ? kHelveticaWidths[c - 0x20] : kHelveticaWidths[0];
}

// How many characters from `start` a printed line may hold: at most the wrap
// width, and no more than fit between the margins (at least one).
size_t line_capacity(std::u32string_view text, size_t start) {
  uint32_t width = 0;
  size_t count = 0;
  while (start + count < text.size() && count < kPdfWrapWidth) {
    width += printed_width(text[start + count]);
    if (width > kLineWidth && count > 0) break;
    ++count;
  }
  return count;
}

std::string page_content(const std::vector<std::u32string>& printed, size_t first, size_t count) {
  std::string content(kTextBlockStart);
  content.push_back('\n');
  for (size_t i = 0; i < count; ++i) {
    content.append("1 0 0 1 ").append(std::to_string(kLeftMargin)).append(" ").append(std::to_string(kFirstBaseline - kLineStep * static_cast<int>(i)));
    content.append(" Tm (").append(pdf_plain_text(printed[first + i])).append(") Tj\n");
  }
  content.append("ET");
  return content;
}

}  // namespace

std::vector<std::u32string> wrap_pdf_text(std::u32string_view text) {
  std::vector<std::u32string> pieces;
  const size_t n = text.size();
  size_t start = 0;
  while (true) {
    const size_t capacity = line_capacity(text, start);
    if (start + capacity >= n) {
      pieces.emplace_back(text.substr(start));
      break;
    }
    size_t end = start + capacity;
    for (size_t k = start + capacity - 1; k > start; --k) {
      if (is_unicode_white_space(text[k])) {
        end = k;
        break;
      }
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end;
    while (start < n && is_unicode_white_space(text[start])) ++start;
    if (start == n) break;
  }
  return pieces;
}

std::string pdf_plain_text(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x20 || c > 0x7E) {
      out.push_back(' ');
      continue;
    }
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::string write_text_pdf(const std::vector<std::string>& lines) {
  std::vector<std::u32string> printed;
  printed.reserve(lines.size());
  for (const std::string& line : lines) {
    for (std::u32string& piece : wrap_pdf_text(decode_utf8(line))) printed.push_back(std::move(piece));
  }

  const size_t page_count = printed.empty() ? 1 : (printed.size() + kPdfLinesPerPage - 1) / kPdfLinesPerPage;
  std::vector<std::string> objects(3);
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  std::string kids;
  for (size_t k = 0; k < page_count; ++k) {
    size_t page_object = 4 + 2 * k;
    size_t first = k * kPdfLinesPerPage;
    size_t count = std::min(kPdfLinesPerPage, printed.size() - std::min(first, printed.size()));
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                      "/Contents " + std::to_string(page_object + 1) + " 0 R >>");
    objects.push_back(pdf_stream("", page_content(printed, first, count)));
    if (!kids.empty()) kids.push_back(' ');
    kids.append(std::to_string(page_object)).append(" 0 R");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_count) + " >>";
  return assemble_pdf(kHeader, objects);
}

}  // namespace quorin
