#pragma once
// The text-only PDF writer behind the quotation, invoice and run-sheet
// documents: Helvetica 11 on A4, one line after another, no graphics.

#include <string>
#include <string_view>
#include <vector>

namespace quorin {

inline constexpr size_t kPdfWrapWidth = 85;
inline constexpr size_t kPdfLinesPerPage = 43;

// The complete PDF 1.4 file of the lines (UTF-8 texts in print order). Long
// lines wrap, characters Helvetica cannot show print as spaces, and every 43
// printed lines start a new page. Never fails.
std::string write_text_pdf(const std::vector<std::string>& lines);

// One input line to its printed lines, breaking at the rightmost white space
// within the wrap width, or mid-word when there is none. The wrap width is 85
// characters, fewer where the characters are wide: a printed line never
// reaches closer than 24 points to the page's right edge.
std::vector<std::u32string> wrap_pdf_text(std::u32string_view text);

// A printed line as the text between the parentheses of its show operator.
std::string pdf_plain_text(std::u32string_view text);

}  // namespace quorin
