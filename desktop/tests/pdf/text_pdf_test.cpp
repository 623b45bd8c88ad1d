/*
 * Checks the plain-text PDF writer at two levels: the exact bytes of the file, and what PDF tools
 * make of it. Lines of text go into write_text_pdf, and the tests then pick out single objects
 * with object_body, follow the cross-reference table, or read the pages back through check_pdf and
 * pdf_text. The two steps that prepare text, wrapping by wrap_pdf_text and filtering by
 * pdf_plain_text, are also tested on their own with tables of inputs. The expected bytes rest on a
 * fixed numbering: object 2 lists the pages, and from object 4 on each page is followed by its
 * content stream.
 */
#include "pdf/text_pdf.h"

#include <gtest/gtest.h>

#include <regex>

#include "base/encoding.h"
#include "pdf_tools.h"

namespace quorin {
namespace {

using pdf_test::check_pdf;
using pdf_test::pdf_text;
using pdf_test::TempFolder;

// The body of object `number` (between "N 0 obj\n" and "\nendobj").
std::string object_body(const std::string& pdf, int number) {
  // The newline in front keeps a search for object 5 from stopping inside "15 0 obj". Object 1 is
  // found too, since the header line ends with a newline.
  std::string open = "\n" + std::to_string(number) + " 0 obj\n";
  size_t start = pdf.find(open);
  if (start == std::string::npos) return "";
  start += open.size();
  return pdf.substr(start, pdf.find("\nendobj", start) - start);
}

// Wrapping works on decoded characters, so the text is decoded first and each piece encoded again
// for comparison.
std::vector<std::string> wrapped(const std::string& text) {
  std::vector<std::string> pieces;
  for (const std::u32string& piece : wrap_pdf_text(decode_utf8(text))) pieces.push_back(encode_utf8(piece));
  return pieces;
}

TEST(TextPdf, SingleLineFileHasTheExactLayout) {
  std::string pdf = write_text_pdf({"Hello"});
  EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
  EXPECT_EQ(pdf.substr(9, 8), "1 0 obj\n");
  // The length counts the stream's bytes up to and including "ET": 31 for the first line, 29 for
  // the text line and 2 for "ET" make 62. The newline before "endstream" is not counted.
  EXPECT_EQ(object_body(pdf, 5),
            "<< /Length 62 >>\nstream\nBT /F1 11 Tf 0.12 0.19 0.27 rg\n1 0 0 1 48 790 Tm (Hello) Tj\nET\nendstream");
  EXPECT_EQ(object_body(pdf, 2), "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  // The size is one more than the highest object number, because entry 0 of the table counts as
  // well.
  EXPECT_NE(pdf.find("trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n"), std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 5), "%%EOF");
  EXPECT_TRUE(std::all_of(pdf.begin(), pdf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));

  TempFolder folder;
  auto info = check_pdf(folder, "hello.pdf", pdf);
  EXPECT_EQ(info.pages, 1);
  EXPECT_NE(info.page_size.find("595 x 842 pts (A4)"), std::string::npos) << info.page_size;
  EXPECT_EQ(pdf_text(folder, "hello.pdf", pdf), "Hello\n\f");
}

TEST(TextPdf, CrossReferenceEntriesPointAtTheirObjects) {
  // 100 lines fill three pages, so there are 3 + 2 * 3 = 9 objects and ten table entries with
  // entry 0.
  std::vector<std::string> lines(100, "Line");
  std::string pdf = write_text_pdf(lines);
  size_t xref = pdf.find("xref\n0 10\n0000000000 65535 f \n");
  ASSERT_NE(xref, std::string::npos);
  EXPECT_NE(pdf.find("startxref\n" + std::to_string(xref) + "\n%%EOF"), std::string::npos);
  // Table entries are exactly 20 bytes, the space before the newline included. The first 20 belong
  // to the free entry 0 and are skipped.
  size_t entry = xref + std::string("xref\n0 10\n").size() + 20;
  for (int number = 1; number <= 9; ++number, entry += 20) {
    std::string line = pdf.substr(entry, 20);
    ASSERT_TRUE(std::regex_match(line, std::regex("\\d{10} 00000 n \n"))) << line;
    size_t offset = std::stoul(line.substr(0, 10));
    // The 6 added to the digits of the number is the length of " 0 obj".
    EXPECT_EQ(pdf.substr(offset, std::to_string(number).size() + 6), std::to_string(number) + " 0 obj");
  }
}

TEST(TextPdf, PagesHoldFortyThreeLines) {
  struct Case {
    size_t lines;
    int pages;
    std::string kids;
  };
  // The cases sit on the edges: 43 lines still fit one page, 44 start a second, and 130 is one
  // more than three full pages. No lines at all still give one page.
  for (const Case& c : {Case{0, 1, "4 0 R"}, Case{43, 1, "4 0 R"}, Case{44, 2, "4 0 R 6 0 R"},
                        Case{130, 4, "4 0 R 6 0 R 8 0 R 10 0 R"}}) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < c.lines; ++i) lines.push_back("Row " + std::to_string(i + 1));
    std::string pdf = write_text_pdf(lines);
    EXPECT_EQ(object_body(pdf, 2),
              "<< /Type /Pages /Kids [" + c.kids + "] /Count " + std::to_string(c.pages) + " >>");
    TempFolder folder;
    EXPECT_EQ(check_pdf(folder, "pages.pdf", pdf).pages, c.pages) << c.lines;
    if (c.lines == 0) {
      EXPECT_EQ(object_body(pdf, 5), "<< /Length 33 >>\nstream\nBT /F1 11 Tf 0.12 0.19 0.27 rg\nET\nendstream");
    }
    if (c.lines == 43) {
      EXPECT_NE(object_body(pdf, 5).find("1 0 0 1 48 76 Tm (Row 43) Tj"), std::string::npos);
    }
    if (c.lines == 44) {
      EXPECT_NE(object_body(pdf, 7).find("\n1 0 0 1 48 790 Tm (Row 44) Tj\nET"), std::string::npos);
      // "/Contents 7 0 R" is 15 characters and " >>" another 3, so a match 18 from the end means
      // that the reference closes the page's dictionary.
      EXPECT_EQ(object_body(pdf, 6).find("/Contents 7 0 R"), object_body(pdf, 6).size() - 18);
    }
  }
}

// A piece is limited both to 85 characters and to the width of the page. The break falls on the
// last white space that fits, which is dropped; without one the text is cut at the limit.
TEST(TextPdf, WrapsAtTheRightmostWhiteSpace) {
  std::string a86(86, 'a');
  std::string only_spaces_short(85, ' ');
  // Of 100 spaces, the break at index 84 leaves 84 in the first piece, and the blank rest gives no
  // second piece. The 85 spaces above fit as they are and stay untouched.
  std::string only_spaces_long(100, ' ');
  std::string space_at_84 = std::string(84, 'b') + " " + std::string(5, 'c');
  std::string two_words = std::string(60, 'd') + " " + std::string(60, 'e');
  std::string newline_inside = "first\nsecond";
  std::string trailing = std::string(85, 'f') + "   ";
  std::string accented = std::string(84, 'g') + " caf\xC3\xA9 x";
  struct Case {
    std::string input;
    std::vector<std::string> pieces;
  };
  for (const Case& c : std::vector<Case>{
           {"", {""}},
           {std::string(85, 'z'), {std::string(85, 'z')}},
           {a86, {std::string(85, 'a'), "a"}},
           {space_at_84, {std::string(84, 'b'), "ccccc"}},
           {only_spaces_short, {only_spaces_short}},
           {only_spaces_long, {std::string(84, ' ')}},
           {two_words, {std::string(60, 'd'), std::string(60, 'e')}},
           {"  indented", {"  indented"}},
           {newline_inside, {newline_inside}},
           {trailing, {std::string(85, 'f')}},
           {accented, {std::string(84, 'g'), "caf\xC3\xA9 x"}},
           // Wide letters wrap before the page's edge: 523 points of 11-point Helvetica.
           {std::string(86, 'W'), {std::string(50, 'W'), std::string(36, 'W')}},
           {std::string(60, 'm'), {std::string(57, 'm'), std::string(3, 'm')}},
           {std::string(40, 'W') + " " + std::string(40, 'W'), {std::string(40, 'W'), std::string(40, 'W')}},
       }) {
    // For the wide letters the width decides: a W takes 10.384 points at this size, so 50 take
    // 519.2 and a 51st would pass 523.
    EXPECT_EQ(wrapped(c.input), c.pieces) << c.input;
  }
}

// Parentheses and backslashes get a backslash because they have a meaning inside a PDF string.
// Each other character outside printable ASCII becomes one space, so the four-byte emoji leaves a
// single space, not four.
TEST(TextPdf, FiltersToPrintableAscii) {
  struct Case {
    std::string input;
    std::string filtered;
  };
  for (const Case& c : std::vector<Case>{
           {"a(b)c\\d", "a\\(b\\)c\\\\d"},
           {"caf\xC3\xA9", "caf "},
           {"tab\there", "tab here"},
           {"emoji \xF0\x9F\x98\x80!", "emoji  !"},
           {"bad \xFF byte", "bad   byte"},
           {"~ and \x7F", "~ and  "},
       }) {
    EXPECT_EQ(pdf_plain_text(decode_utf8(c.input)), c.filtered) << c.input;
  }
  TempFolder folder;
  std::string pdf = write_text_pdf({"Unbalanced ((( and \\ ) caf\xC3\xA9"});
  check_pdf(folder, "filtered.pdf", pdf);
  // The space put in place of the accented letter ends the line and does not show in the extracted
  // text.
  EXPECT_EQ(pdf_text(folder, "filtered.pdf", pdf), "Unbalanced ((( and \\ ) caf\n\f");
}

TEST(TextPdf, LongDocumentReadsBackInOrder) {
  std::vector<std::string> lines;
  std::string expected;
  for (int i = 1; i <= 60; ++i) {
    lines.push_back("Entry " + std::to_string(i));
    expected += "Entry " + std::to_string(i) + "\n";
    // The extracted text has a form feed at the end of each page: one after the 43rd entry and one
    // after the last.
    if (i == 43) expected += "\f";
  }
  TempFolder folder;
  std::string pdf = write_text_pdf(lines);
  check_pdf(folder, "long.pdf", pdf);
  EXPECT_EQ(pdf_text(folder, "long.pdf", pdf), expected + "\f");
}

}  // namespace
}  // namespace quorin
