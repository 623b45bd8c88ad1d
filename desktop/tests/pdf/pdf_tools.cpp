/*
 * Gives the PDF tests their outside view of a file: bytes are written to a temporary folder, a
 * command line tool reads them, and its output is returned or parsed. The checks report through
 * EXPECT, so a failing tool marks the calling test as failed but still lets it run on with
 * whatever was read.
 */
#include "pdf_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/random.h"

namespace quorin::pdf_test {

// The random UUID keeps folders apart when tests run at the same time.
TempFolder::TempFolder() : root_(std::string(QUORIN_TEST_BINARY_DIR) + "/tmp-" + uuid_v4()) {
  std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload does not throw for a failed removal, which in a destructor would end
  // the program.
  std::filesystem::remove_all(root_, ignored);
}

std::string TempFolder::path(std::string_view name) const { return root_ + "/" + std::string(name); }

std::string TempFolder::write(std::string_view name, std::string_view bytes) const {
  std::string file = path(name);
  // The stream closes when the function returns, so the bytes are flushed before a tool opens the
  // file.
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

ToolRun run_tool(const std::string& command_line, bool with_errors) {
  ToolRun run;
  // The redirection lands at the end of the line, so in a pipeline it applies to the last command
  // alone; the exit code is that command's too.
  FILE* pipe = popen((command_line + (with_errors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  // A tool killed by a signal has no exit status and reports -1, the same as a pipe that could not
  // be opened.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A file that cannot be opened yields an empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

PdfInfo check_pdf(const TempFolder& folder, std::string_view name, std::string_view bytes) {
  std::string file = folder.write(name, bytes);
  ToolRun qpdf = run_tool("qpdf --check '" + file + "'");
  EXPECT_EQ(qpdf.exit_code, 0) << qpdf.output;
  EXPECT_NE(qpdf.output.find("No syntax or stream encoding errors found"), std::string::npos) << qpdf.output;
  ToolRun info = run_tool("pdfinfo '" + file + "'");
  EXPECT_EQ(info.exit_code, 0) << info.output;
  PdfInfo result;
  std::smatch match;
  // Without a match, pages stays 0 and page_size stays empty, so a caller's comparison fails.
  if (std::regex_search(info.output, match, std::regex("Pages:\\s+(\\d+)"))) result.pages = std::stoi(match[1]);
  if (std::regex_search(info.output, match, std::regex("Page size:\\s+([^\\n]*)"))) result.page_size = match[1];
  return result;
}

std::string pdf_text(const TempFolder& folder, std::string_view name, std::string_view bytes) {
  std::string file = folder.write(name, bytes);
  ToolRun text = run_tool("pdftotext -layout '" + file + "' -");
  EXPECT_EQ(text.exit_code, 0) << text.output;
  return text.output;
}

}  // namespace quorin::pdf_test

namespace quorin::pdf_test {

Json fixture_workspace() {
  return Json::parse(read_file(std::string(QUORIN_TEST_SOURCE_DIR) + "/fixtures/workspace.json"));
}

std::vector<std::string> nonblank_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  // pdftotext separates pages with form feeds, so the first line of page two arrives as "\f" plus
  // its text. Leading spaces stay, because they carry the layout.
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\f')) line.pop_back();
    while (!line.empty() && line.front() == '\f') line.erase(0, 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> printed_lines(std::string_view bytes, int pages) {
  TempFolder folder;
  EXPECT_EQ(check_pdf(folder, "printed.pdf", bytes).pages, pages);
  return nonblank_lines(pdf_text(folder, "printed.pdf", bytes));
}

}  // namespace quorin::pdf_test
