#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "base/encoding.h"
#include "pdf/code128.h"
#include "pdf/qr_code.h"
#include "pdf_tools.h"

namespace quorin {
namespace {

using namespace pdf_test;

constexpr std::string_view kSvgPrefix = "data:image/svg+xml;base64,";

std::string svg_text(const std::string& data_url) {
  EXPECT_TRUE(data_url.starts_with(kSvgPrefix)) << data_url.substr(0, 40);
  return from_base64(data_url.substr(kSvgPrefix.size())).value_or("");
}

struct Rect {
  int x, y, width, height;
};

std::vector<Rect> dark_rects(const std::string& svg) {
  std::vector<Rect> rects;
  std::regex rect("<rect x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\"/>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), rect), end; it != end; ++it) {
    rects.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
  }
  return rects;
}

// The 21 rows of the QR grid drawn in the SVG, "1" for a dark module.
std::vector<std::string> qr_grid(const std::string& svg) {
  std::vector<std::string> grid(21, std::string(21, '0'));
  for (const Rect& r : dark_rects(svg)) {
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
    if (r.x >= 4 && r.x < 25 && r.y >= 4 && r.y < 25) grid[r.y - 4][r.x - 4] = '1';
  }
  return grid;
}

// The same text encoded by segno, forced to version 1-L, byte mode, mask 0.
// Debian's segno 1.4.1 adds eight zero bits after the terminator when the
// stream already ends on a codeword boundary, which shifts every pad
// codeword; its padding step is replaced by the standard one (zero bits up to
// the next boundary, none when there) so that the grids can be compared.
std::vector<std::string> segno_grid(std::string_view bytes) {
  ToolRun run = run_tool(
      "/usr/bin/python3 -c \"import segno, segno.encoder, sys\n"
      "segno.encoder.write_padding_bits = lambda buff, version, length: buff.extend([0] * (-length % 8))\n"
      "q = segno.make(bytes.fromhex(sys.argv[1]), version=1, error='L', mode='byte', mask=0, boost_error=False)\n"
      "assert (q.version, q.error, q.mask) == (1, 'L', 0)\n"
      "print('\\n'.join(''.join(str(int(bool(v))) for v in row) for row in q.matrix))\" '" +
      to_hex(bytes) + "'");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  return nonblank_lines(run.output);
}

// Renders the SVGs with rsvg-convert and decodes them with zbarimg. The
// symbols are laid out on one sheet in columns, with white space around each,
// so that each tool starts once; the texts come back sorted. ImageMagick,
// which zbarimg reads through, refuses pictures past 16,000 pixels a side.
std::vector<std::string> zbar_decode(const std::vector<std::string>& data_urls, const std::string& symbology) {
  constexpr int kGap = 60;
  constexpr int kMaxColumnHeight = 15000;
  int left = kGap, top = kGap, column_width = 0, sheet_width = 0, sheet_height = 0;
  std::string symbols;
  for (const std::string& data_url : data_urls) {
    std::string svg = svg_text(data_url);
    std::smatch size;
    EXPECT_TRUE(std::regex_search(svg, size, std::regex("^<svg [^>]* width=\"(\\d+)\" height=\"(\\d+)\"")));
    const int width = std::stoi(size[1]), height = std::stoi(size[2]);
    if (top + height + kGap > kMaxColumnHeight) {
      left += column_width + kGap;
      top = kGap;
      column_width = 0;
    }
    symbols += "<svg x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\"" + svg.substr(4);
    top += height + kGap;
    column_width = std::max(column_width, width);
    sheet_width = std::max(sheet_width, left + width + kGap);
    sheet_height = std::max(sheet_height, top);
  }
  std::string sheet = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(sheet_width) +
                      "\" height=\"" + std::to_string(sheet_height) +
                      "\"><rect width=\"100%\" height=\"100%\" fill=\"white\"/>" + symbols + "</svg>";
  TempFolder folder;
  std::string svg_file = folder.write("codes.svg", sheet);
  ToolRun render = run_tool("rsvg-convert -o '" + folder.path("codes.png") + "' '" + svg_file + "'");
  EXPECT_EQ(render.exit_code, 0) << render.output;
  ToolRun scan = run_tool("zbarimg -q --raw -Sdisable -S" + symbology + ".enable '" + folder.path("codes.png") + "'",
                          false);
  EXPECT_EQ(scan.exit_code, 0) << scan.output;
  std::vector<std::string> texts;
  std::istringstream lines(scan.output);
  for (std::string line; std::getline(lines, line);) texts.push_back(line);
  std::sort(texts.begin(), texts.end());
  return texts;
}

TEST(QrCode, DrawsTheFixedSvgForm) {
  auto url = qr_svg("QUORIN-0A1B2C3D");
  ASSERT_TRUE(url.ok()) << url.error();
  std::string svg = svg_text(*url);
  EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"290\" height=\"290\" "
                              "viewBox=\"0 0 29 29\" shape-rendering=\"crispEdges\"><rect width=\"29\" height=\"29\" "
                              "fill=\"white\"/><g fill=\"black\"><rect x=\"4\" y=\"4\" width=\"1\" height=\"1\"/>"))
      << svg.substr(0, 300);
  EXPECT_TRUE(svg.ends_with("\"/></g></svg>"));
  std::vector<std::string> grid = qr_grid(svg);
  size_t dark = 0;
  for (const std::string& row : grid) dark += std::count(row.begin(), row.end(), '1');
  EXPECT_EQ(dark_rects(svg).size(), dark);
  EXPECT_EQ(grid[0].substr(0, 8), "11111110");
  EXPECT_EQ(grid[13][8], '1');
  EXPECT_EQ(qr_svg("QUORIN-0A1B2C3D").value(), *url);
}

TEST(QrCode, MatchesAnIndependentEncoder) {
  for (std::string text : {"QUORIN-0A1B2C3D", "QUORIN-FFFFFFFF", "", "A", "12345678901234567", "caf\xC3\xA9 pass",
                           "lower-case text!"}) {
    auto url = qr_svg(text);
    ASSERT_TRUE(url.ok()) << text << ": " << url.error();
    EXPECT_EQ(qr_grid(svg_text(*url)), segno_grid(text)) << text;
  }
}

TEST(QrCode, ScannersReadThePassCode) {
  std::vector<std::string> codes = {"QUORIN-0A1B2C3D", "QUORIN-9F00E1D2", "12345678901234567"};
  std::vector<std::string> urls;
  for (const std::string& code : codes) urls.push_back(qr_svg(code).value());
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(zbar_decode(urls, "qrcode"), codes);
}

TEST(QrCode, PacksBitsMostSignificantFirst) {
  EXPECT_EQ(pack_bits_msb_first({}), std::vector<uint8_t>{});
  EXPECT_EQ(pack_bits_msb_first({true, false, true, false, false, false, false, true, true}),
            (std::vector<uint8_t>{0xA1, 0x80}));
}

TEST(Code128, DrawsTheFixedSvgForm) {
  auto url = code128_svg("QUORIN-0A1B2C3D");
  ASSERT_TRUE(url.ok()) << url.error();
  std::string svg = svg_text(*url);
  EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"660\" height=\"165\" "
                              "viewBox=\"0 0 220 55\" shape-rendering=\"crispEdges\"><rect width=\"100%\" "
                              "height=\"100%\" fill=\"white\"/><g fill=\"black\"><rect x=\"10\" y=\"0\" width=\"2\" "
                              "height=\"45\"/>"))
      << svg.substr(0, 300);
  std::vector<Rect> bars = dark_rects(svg);
  // Start B is 211214: bars of 2, 1 and 1 modules at 10, 13 and 16.
  ASSERT_GE(bars.size(), 3u);
  EXPECT_EQ(bars[1].x, 13);
  EXPECT_EQ(bars[2].x, 16);
  // The stop pattern ends with its two-module bar at 220 - 10 - 2.
  EXPECT_EQ(bars.back().x, 208);
  EXPECT_EQ(bars.back().width, 2);
  EXPECT_EQ(code128_svg("QUORIN-0A1B2C3D").value(), *url);
}

TEST(Code128, ChecksAndSizesFollowTheSymbology) {
  struct Case {
    std::string text;
    int view_width;
    int check_bar_x;  // the first bar of the check symbol
  };
  // "A" (value 33): check (104 + 33) mod 103 = 34, pattern 131123 at x = 21.
  // Empty: check 104 mod 103 = 1, pattern 222122 at x = 21.
  for (const Case& c : std::vector<Case>{{"A", 66, 21}, {"", 55, 21}}) {
    std::string svg = svg_text(code128_svg(c.text).value());
    EXPECT_NE(svg.find("viewBox=\"0 0 " + std::to_string(c.view_width) + " 55\""), std::string::npos) << c.text;
    EXPECT_NE(svg.find("width=\"" + std::to_string(3 * c.view_width) + "\""), std::string::npos) << c.text;
  }
  std::vector<Rect> a_bars = dark_rects(svg_text(code128_svg("A").value()));
  // Start (3 bars), "A" = 111323 (3 bars), then the check 131123.
  ASSERT_GE(a_bars.size(), 9u);
  EXPECT_EQ(a_bars[6].x, 32);
  EXPECT_EQ(a_bars[6].width, 1);
  EXPECT_EQ(a_bars[7].x, 36);
  EXPECT_EQ(a_bars[7].width, 1);
  EXPECT_EQ(a_bars[8].width, 2);
}

// Texts chosen so that the check symbol takes every value 0 to 102 once,
// so that every pattern of the table is drawn and read back by a scanner.
TEST(Code128, ScannersReadEveryPattern) {
  std::vector<std::string> texts;
  for (int check = 0; check < 103; ++check) {
    // Two characters of values a and b: (104 + a + 2 x b) mod 103 = check.
    for (int a = 0, found = 0; a < 95 && !found; ++a) {
      for (int b = 0; b < 95 && !found; ++b) {
        if ((104 + a + 2 * b) % 103 == check) {
          texts.push_back({static_cast<char>(a + 32), static_cast<char>(b + 32)});
          found = 1;
        }
      }
    }
  }
  ASSERT_EQ(texts.size(), 103u);
  texts.push_back("QUORIN-0A1B2C3D");
  std::vector<std::string> urls;
  for (const std::string& text : texts) urls.push_back(code128_svg(text).value());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(zbar_decode(urls, "code128"), texts);

  std::string printable;
  for (char c = ' '; c <= '~'; ++c) printable.push_back(c);
  EXPECT_EQ(zbar_decode({code128_svg(printable).value()}, "code128"), std::vector<std::string>{printable});
}

TEST(PassBarcodes, RefuseTextsTheyCannotEncode) {
  struct Case {
    std::string text;
    bool qr_ok;
    bool code128_ok;
  };
  for (const Case& c : std::vector<Case>{
           {std::string(17, 'A'), true, true},
           {std::string(18, 'A'), false, true},
           {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false, false},
           {"tab\there", true, false},
           {"del \x7F", true, true},
           {"\xC2\x80", true, false},
           {"\xC2\x87", true, false},
           {"\xC2\x88", true, false},
           {"\xC2\x89", true, false},
           {"\xC4\x80", true, false},
           {"\xF0\x9F\x98\x80", true, false},
           {"bad \xFF", true, false},
       }) {
    auto qr = qr_svg(c.text);
    EXPECT_EQ(qr.ok(), c.qr_ok) << c.text;
    if (!qr.ok()) {
      EXPECT_EQ(qr.error(), "Pass identifier exceeds QR capacity");
    }
    auto bars = code128_svg(c.text);
    EXPECT_EQ(bars.ok(), c.code128_ok) << c.text;
    if (!bars.ok()) {
      EXPECT_EQ(bars.error(), "Unsupported barcode text");
    }
  }
}

}  // namespace
}  // namespace quorin
