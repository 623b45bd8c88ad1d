/*
 * Turns a short text into a QR symbol and draws it as an SVG. qr_svg packs the bytes into 19 data
 * codewords, appends 7 for error correction, draws the fixed patterns, then threads the codeword
 * bits through the modules left over. The fixed patterns must come first, because place_codewords
 * skips modules by the function flags they set. The sizes fit exactly: 441 modules less 233 fixed
 * ones leave 208, which is 26 codewords of 8 bits.
 */
#include "pdf/qr_code.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "pdf/svg_image.h"

namespace quorin {
namespace {

constexpr int kSize = 21;
constexpr int kQuietZone = 4;
constexpr size_t kDataCodewords = 19;
constexpr size_t kEccCodewords = 7;
// Level L with mask 0 after the BCH code and its mask: 111011111000100.
constexpr uint16_t kFormatBits = 0x77C4;
constexpr uint8_t kPadBytes[] = {236, 17};

struct Matrix {
  std::array<std::array<bool, kSize>, kSize> dark{};
  std::array<std::array<bool, kSize>, kSize> function{};

  void set_function(int row, int column, bool is_dark) {
    dark[row][column] = is_dark;
    function[row][column] = true;
  }
};

void append_bits(std::vector<bool>& bits, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1) != 0);
}

// Writes the mode, an 8-bit length, the bytes, a terminator and padding. The text must be at most
// 17 bytes: then 4 + 8 + 136 = 148 bits leave room for the 4-bit terminator and fill all 152. A
// longer text would make the unsigned subtraction for the terminator wrap around.
std::vector<uint8_t> data_codewords(std::string_view bytes) {
  const size_t capacity_bits = kDataCodewords * 8;
  std::vector<bool> bits;
  append_bits(bits, 0b0100, 4);
  append_bits(bits, static_cast<uint32_t>(bytes.size()), 8);
  for (unsigned char byte : bytes) append_bits(bits, byte, 8);
  append_bits(bits, 0, static_cast<int>(std::min<size_t>(4, capacity_bits - bits.size())));
  while (bits.size() % 8 != 0) bits.push_back(false);
  // An empty text has 16 bits at this point and takes 17 pad bytes, alternating from 236.
  for (size_t i = 0; bits.size() < capacity_bits; ++i) append_bits(bits, kPadBytes[i % 2], 8);
  return pack_bits_msb_first(bits);
}

// GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1.
uint8_t gf_multiply(uint8_t a, uint8_t b) {
  uint16_t product = 0;
  for (int i = 7; i >= 0; --i) {
    // Doubles the running product and, when bit 7 was set, folds the overflow back with the
    // polynomial, so it stays below 256: 0x80 times 2 gives 0x1D.
    product = static_cast<uint16_t>((product << 1) ^ ((product >> 7) * 0x11D));
    if ((b >> i) & 1) product ^= a;
  }
  return static_cast<uint8_t>(product);
}

// Reed-Solomon remainder of the data with the generator whose roots are
// 2^0 to 2^6.
std::vector<uint8_t> error_correction(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> generator(kEccCodewords, 0);  // coefficients below the leading 1
  generator.back() = 1;
  uint8_t root = 1;
  for (size_t i = 0; i < kEccCodewords; ++i) {
    for (size_t j = 0; j < kEccCodewords; ++j) {
      // Multiplies the generator by (x + root); addition and subtraction are both XOR in this
      // field.
      generator[j] = gf_multiply(generator[j], root);
      if (j + 1 < kEccCodewords) generator[j] ^= generator[j + 1];
    }
    root = gf_multiply(root, 2);
  }
  std::vector<uint8_t> remainder(kEccCodewords, 0);
  for (uint8_t byte : data) {
    // One step of long division: the factor cancels the leading term, the remainder shifts up, and
    // the scaled generator is added to it.
    uint8_t factor = byte ^ remainder.front();
    remainder.erase(remainder.begin());
    remainder.push_back(0);
    for (size_t j = 0; j < kEccCodewords; ++j) remainder[j] ^= gf_multiply(generator[j], factor);
  }
  return remainder;
}

void draw_function_patterns(Matrix& m) {
  for (auto [centre_row, centre_column] : {std::pair{3, 3}, std::pair{3, kSize - 4}, std::pair{kSize - 4, 3}}) {
    for (int dr = -4; dr <= 4; ++dr) {
      for (int dc = -4; dc <= 4; ++dc) {
        int row = centre_row + dr, column = centre_column + dc;
        if (row < 0 || row >= kSize || column < 0 || column >= kSize) continue;
        int distance = std::max(std::abs(dr), std::abs(dc));
        // Distance 2 is the light ring inside a finder pattern and distance 4 its light border,
        // which the bounds check clips at the symbol's edge.
        m.set_function(row, column, distance != 2 && distance != 4);
      }
    }
  }
  for (int i = 8; i < kSize - 8; ++i) {
    m.set_function(6, i, i % 2 == 0);
    m.set_function(i, 6, i % 2 == 0);
  }
  auto bit = [](int i) { return ((kFormatBits >> i) & 1) != 0; };
  // The 15 format bits are written twice. The first copy bends round the top-left finder and steps
  // over row 6 and column 6, which hold the timing patterns.
  for (int i = 0; i <= 5; ++i) m.set_function(i, 8, bit(i));
  m.set_function(7, 8, bit(6));
  m.set_function(8, 8, bit(7));
  m.set_function(8, 7, bit(8));
  for (int i = 9; i < 15; ++i) m.set_function(8, 14 - i, bit(i));
  for (int i = 0; i < 8; ++i) m.set_function(8, kSize - 1 - i, bit(i));
  for (int i = 8; i < 15; ++i) m.set_function(kSize - 15 + i, 8, bit(i));
  m.set_function(kSize - 8, 8, true);
}

// Column pairs from the right edge leftwards, skipping the timing column,
// in alternating directions; the right module of a pair first. Mask 0 inverts
// every module whose row + column is even.
void place_codewords(Matrix& m, const std::vector<uint8_t>& codewords) {
  size_t bit_index = 0;
  const size_t total_bits = codewords.size() * 8;
  for (int right = kSize - 1; right >= 1; right -= 2) {
    // The pairs start at 20, 18 and so on to 8, then at 5, 3 and 1, so none straddles column 6.
    if (right == 6) right = 5;
    // Starts upward at 20, since 21 & 2 is 0, and turns at each pair; the shift past column 6
    // keeps the rhythm, with 8 upward and 5 downward.
    bool upward = ((right + 1) & 2) == 0;
    for (int step = 0; step < kSize; ++step) {
      int row = upward ? kSize - 1 - step : step;
      for (int column : {right, right - 1}) {
        if (m.function[row][column]) continue;
        bool bit = false;
        if (bit_index < total_bits) {
          bit = ((codewords[bit_index / 8] >> (7 - bit_index % 8)) & 1) != 0;
          ++bit_index;
        }
        m.dark[row][column] = bit != ((row + column) % 2 == 0);
      }
    }
  }
}

}  // namespace

// A last partial byte is filled with zeros on the right: bits 1, 0, 1 give 0xA0.
std::vector<uint8_t> pack_bits_msb_first(const std::vector<bool>& bits) {
  std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i]) bytes[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  }
  return bytes;
}

Result<std::string> qr_svg(std::string_view text) {
  if (text.size() > kQrCapacityBytes) return fail("Pass identifier exceeds QR capacity");
  std::vector<uint8_t> codewords = data_codewords(text);
  std::vector<uint8_t> ecc = error_correction(codewords);
  codewords.insert(codewords.end(), ecc.begin(), ecc.end());

  Matrix matrix;
  draw_function_patterns(matrix);
  place_codewords(matrix, codewords);

  // 21 + 8 = 29 modules, which the strings below repeat, so a change to either constant must reach
  // them too.
  const int full = kSize + 2 * kQuietZone;
  SvgImage svg(full * 10, full * 10, "0 0 29 29", "29", "29");
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      if (matrix.dark[row][column]) svg.add_dark({column + kQuietZone, row + kQuietZone, 1, 1});
    }
  }
  return svg.data_url();
}

}  // namespace quorin
