#pragma once
// Runs the outside tools (qpdf, poppler, zbar, rsvg, python3 with segno) on
// files written to a temporary folder, so that output is judged by programs
// nobody here wrote.

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace quorin::pdf_test {

struct ToolRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// A fresh folder under the test binary folder, removed by the destructor.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path(std::string_view name) const;
  std::string write(std::string_view name, std::string_view bytes) const;

 private:
  std::string root_;
};

// Runs a shell command line; arguments must already be quoted. The output
// holds standard error too unless `with_errors` is false (then it is dropped).
ToolRun run_tool(const std::string& command_line, bool with_errors = true);

std::string read_file(const std::string& path);

// The page count and page size lines of pdfinfo, e.g. "Pages: 2" and the size.
struct PdfInfo {
  int pages = 0;
  std::string page_size;
};

// Writes the bytes, checks them with qpdf --check and reads pdfinfo. Fails
// the calling test (ADD_FAILURE) when either tool refuses the file.
PdfInfo check_pdf(const TempFolder& folder, std::string_view name, std::string_view bytes);

// The text of the file as pdftotext -layout gives it.
std::string pdf_text(const TempFolder& folder, std::string_view name, std::string_view bytes);

}  // namespace quorin::pdf_test

namespace quorin::pdf_test {

// The fixture workspace state of tests/pdf/fixtures/workspace.json.
quorin::Json fixture_workspace();

// The non-blank lines of a text, each with trailing spaces removed.
std::vector<std::string> nonblank_lines(const std::string& text);

// The non-blank lines a PDF prints, as pdftotext reads them back, after
// check_pdf; fails the calling test (EXPECT) unless it has `pages` pages.
std::vector<std::string> printed_lines(std::string_view bytes, int pages = 1);

}  // namespace quorin::pdf_test
