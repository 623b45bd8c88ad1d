#include "pdf/text_pdf.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/white_space.h"
#include "pdf/pdf_file.h"

namespace quorin {
namespace {

constexpr std::string_view kHeader = "%PDF-1.4\n";
constexpr std::string_view kTextBlockStart = "BT /F1 11 Tf 0.12 0.19 0.27 rg";
constexpr int kFirstBaseline = 790;
constexpr int kLineStep = 17;

std::string page_content(const std::vector<std::u32string>& printed, size_t first, size_t count) {
  std::string content(kTextBlockStart);
  content.push_back('\n');
  for (size_t i = 0; i < count; ++i) {
    content.append("1 0 0 1 48 ").append(std::to_string(kFirstBaseline - kLineStep * static_cast<int>(i)));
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
    if (start + kPdfWrapWidth >= n) {
      pieces.emplace_back(text.substr(start));
      break;
    }
    size_t end = start + kPdfWrapWidth;
    for (size_t k = start + kPdfWrapWidth - 1; k > start; --k) {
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
