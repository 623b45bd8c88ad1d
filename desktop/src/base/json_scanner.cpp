#include "base/json_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "base/encoding.h"
#include "base/json.h"

namespace quorin {
namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int hex_value(int c, JsonForm form) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // The writer writes its few escapes in lower case.
  if (form == JsonForm::read && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Sixteen bytes, compared all at once by the processor's vector instructions.
using ByteVector = signed char __attribute__((vector_size(16)));

// How many of the bytes, from the first, stand for themselves inside a
// string: printable ASCII other than '"' and '\'. Sixteen bytes are tried at
// a time.
size_t plain_run(const char* bytes, size_t size) {
  size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + 16 <= size; at += 16) {
      ByteVector sixteen;
      std::memcpy(&sixteen, bytes + at, 16);
      // As signed bytes, those past ASCII are below 0x20 too.
      const ByteVector stops = (sixteen < 0x20) | (sixteen == '"') | (sixteen == '\\');
      uint64_t halves[2];
      std::memcpy(halves, &stops, 16);
      if (halves[0] != 0) return at + std::countr_zero(halves[0]) / 8;
      if (halves[1] != 0) return at + 8 + std::countr_zero(halves[1]) / 8;
    }
  }
  for (; at < size; ++at) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
  }
  return at;
}

// What a byte of a string's text asks of the bytes after it: how many bytes
// its character takes (1 for plain ASCII, 2 to 4 for the first byte of a
// UTF-8 sequence, 0 for a byte that ends or breaks the text), the range of
// the second byte, narrowed where that keeps out overlong forms, surrogates
// and code points past U+10FFFF, and the bits that mark the third and fourth
// bytes as continuation bytes, in the four bytes read as one little-endian
// number.
struct TextByte {
  uint8_t length;
  uint8_t low;
  uint8_t span;
  uint32_t mask;
  uint32_t want;
};

constexpr std::array<TextByte, 256> kTextBytes = [] {
  std::array<TextByte, 256> bytes{};
  for (int c = 0; c < 256; ++c) bytes[c] = {0, 0x80, 0x3F, 0, 0};
  for (int c = 0x20; c < 0x80; ++c) bytes[c] = {1, 0, 0xFF, 0, 0};
  bytes['"'].length = 0;
  bytes['\\'].length = 0;
  for (int c = 0xC2; c <= 0xDF; ++c) bytes[c].length = 2;
  for (int c = 0xE0; c <= 0xEF; ++c) bytes[c] = {3, 0x80, 0x3F, 0x00C00000, 0x00800000};
  for (int c = 0xF0; c <= 0xF4; ++c) bytes[c] = {4, 0x80, 0x3F, 0xC0C00000, 0x80800000};
  bytes[0xE0].low = 0xA0;
  bytes[0xE0].span = 0x1F;
  bytes[0xED].span = 0x1F;
  bytes[0xF0].low = 0x90;
  bytes[0xF0].span = 0x2F;
  bytes[0xF4].span = 0x0F;
  return bytes;
}();

// Whether the four bytes, read as one little-endian number, start with a
// whole character of a string's text.
inline bool text_character(uint32_t four, const TextByte& first) {
  return first.length != 0 && ((four >> 8) & 0xFF) - first.low <= first.span && (four & first.mask) == first.want;
}

// How many of the bytes, from the first, are a string's text standing for
// itself: plain ASCII and well-formed UTF-8 sequences wholly among the bytes.
// Each length of character has its own branch, so that the processor runs on
// to the next character before the checks of this one are done; a run of
// plain ASCII is passed eight bytes at a time.
size_t text_run(const char* bytes, size_t size) {
  const auto* unsigned_bytes = reinterpret_cast<const unsigned char*>(bytes);
  size_t at = plain_run(bytes, size);
  for (; at + 4 <= size;) {
    const unsigned char* from = unsigned_bytes + at;
    const uint32_t four = from[0] | from[1] << 8 | from[2] << 16 | uint32_t{from[3]} << 24;
    const TextByte& first = kTextBytes[from[0]];
    if (!text_character(four, first)) return at;
    if (from[0] >= 0xE0 && from[0] < 0xF0) {
      at += 3;
    } else if (from[0] < 0x80) {
      at += from[1] < 0x80 ? plain_run(bytes + at, size - at) : 1;
    } else if (from[0] < 0xE0) {
      at += 2;
    } else {
      at += 4;
    }
  }
  while (at < size) {
    const TextByte& first = kTextBytes[unsigned_bytes[at]];
    if (first.length == 0 || size - at < first.length) break;
    uint32_t four = 0;
    for (size_t i = 0; i < first.length; ++i) four |= uint32_t{unsigned_bytes[at + i]} << (8 * i);
    if (!text_character(four, first)) break;
    at += first.length;
  }
  return at;
}

// The least magnitude whose nearest double is infinity, 2^1024 - 2^970, a
// whole number of 309 digits: the reader refuses a number that rounds to it.
constexpr std::string_view kInfiniteDigits =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587"
    "207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711"
    "531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093"
    "042880177904174497792";
constexpr int64_t kExponentCap = int64_t{1} << 50;

// Follows a number's digits as they come, to tell whether the double the
// reader makes of it is finite, without keeping the digits.
class FiniteCheck {
 public:
  void integer_digit(int digit) {
    significant_digit(digit);
    if (significant_ > 0) ++integer_places_;
  }
  void fraction_digit(int digit) {
    significant_digit(digit);
    if (significant_ == 0) ++fraction_zeros_;
  }
  void negative_exponent() { negative_exponent_ = true; }
  void exponent_digit(int digit) { exponent_ = std::min(exponent_ * 10 + (digit - '0'), kExponentCap); }

  bool finite() const {
    if (significant_ == 0) return true;
    const int64_t lead = integer_places_ > 0 ? integer_places_ - 1 : -(fraction_zeros_ + 1);
    const int64_t magnitude = lead + (negative_exponent_ ? -exponent_ : exponent_);
    constexpr int64_t kInfiniteMagnitude = kInfiniteDigits.size() - 1;
    if (magnitude != kInfiniteMagnitude) return magnitude < kInfiniteMagnitude;
    return order_ < 0 || (order_ == 0 && significant_ < kInfiniteDigits.size());
  }

 private:
  // Compares the significant digits with those of the least infinite magnitude.
  void significant_digit(int digit) {
    if (significant_ == 0 && digit == '0') return;
    if (order_ == 0) {
      if (significant_ < kInfiniteDigits.size()) {
        order_ = digit - kInfiniteDigits[significant_];
      } else if (digit != '0') {
        order_ = 1;
      }
    }
    significant_ = std::min(significant_ + 1, kInfiniteDigits.size() + 1);
  }

  size_t significant_ = 0;      // digits from the first that is not 0, counted up to past the limit's
  int order_ = 0;               // of those digits against the limit's, until one differs
  int64_t integer_places_ = 0;  // significant digits before the point
  int64_t fraction_zeros_ = 0;  // zeros after the point before the first significant digit
  int64_t exponent_ = 0;
  bool negative_exponent_ = false;
};

constexpr std::string_view kLargestUnsigned = "18446744073709551615";
constexpr std::string_view kLargestNegative = "9223372036854775808";

// Whether a run of digits, without leading zeros, stays within a limit of the
// same form.
bool digits_within(std::string_view digits, std::string_view limit) {
  if (digits.size() != limit.size()) return digits.size() < limit.size();
  return digits <= limit;
}

bool floating_point_as_written(std::string_view token) {
  Json value = Json::parse(token, nullptr, false);
  return value.is_number_float() && write_json(value) == token;
}

}  // namespace

JsonScanner::JsonScanner(ReadPiece read, size_t piece_bytes)
    : form_(JsonForm::read), read_(std::move(read)), buffer_(std::max<size_t>(piece_bytes, 1)) {
  data_ = buffer_.data();
}

JsonScanner::JsonScanner(std::string_view text, JsonForm form)
    : form_(form), data_(text.data()), end_(text.size()) {}

bool JsonScanner::fill() {
  if (!read_) return false;
  ssize_t got = 0;
  do {
    got = read_(buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    failed_ = got < 0;
    read_ = nullptr;
    return false;
  }
  before_ += end_;
  at_ = 0;
  end_ = static_cast<size_t>(got);
  return true;
}

bool JsonScanner::start() {
  if (form_ == JsonForm::read && take('\xEF') && !(take('\xBB') && take('\xBF'))) return false;
  space();
  return true;
}

bool JsonScanner::finish() {
  space();
  const int next = peek();
  if (next < 0) return !failed_;
  return form_ == JsonForm::read && next == 0 && rest_is_utf8();
}

bool JsonScanner::open(char opening) {
  if (!take(opening)) return false;
  deepest_ = std::max(deepest_, ++depth_);
  return depth_ <= kMaxJsonDepth;
}

bool JsonScanner::close(char closing) {
  if (!take(closing)) return false;
  --depth_;
  return true;
}

bool JsonScanner::value() {
  switch (peek()) {
    case '{':
      return object();
    case '[':
      return array();
    case '"':
      return string(nullptr);
    case 't':
      return literal("true");
    case 'f':
      return literal("false");
    case 'n':
      return literal("null");
    default:
      return number();
  }
}

bool JsonScanner::object() {
  if (!open('{')) return false;
  space();
  if (close('}')) return true;
  // Keys are told apart only in the written form, where they stand sorted.
  const bool sorted = form_ == JsonForm::written;
  std::string previous;
  std::string key;
  bool first = true;
  do {
    space();
    key.clear();
    if (!string(sorted ? &key : nullptr)) return false;
    if (sorted && !first && !(previous < key)) return false;
    previous.swap(key);
    first = false;
    space();
    if (!take(':')) return false;
    space();
    if (!value()) return false;
    space();
  } while (take(','));
  return close('}');
}

bool JsonScanner::array() {
  if (!open('[')) return false;
  space();
  if (close(']')) return true;
  do {
    space();
    if (!value()) return false;
    space();
  } while (take(','));
  return close(']');
}

bool JsonScanner::literal(std::string_view word) {
  for (char c : word) {
    if (!take(c)) return false;
  }
  return true;
}

bool JsonScanner::number() { return form_ == JsonForm::read ? number_as_read() : number_as_written(); }

bool JsonScanner::number_as_read() {
  FiniteCheck check;
  take('-');
  int c = peek();
  if (c == '0') {
    pass(1);
  } else if (is_digit(c)) {
    do {
      check.integer_digit(c);
      pass(1);
      c = peek();
    } while (is_digit(c));
  } else {
    return false;
  }
  if (take('.')) {
    c = peek();
    if (!is_digit(c)) return false;
    do {
      check.fraction_digit(c);
      pass(1);
      c = peek();
    } while (is_digit(c));
  }
  if (take('e') || take('E')) {
    if (!take('+') && take('-')) check.negative_exponent();
    c = peek();
    if (!is_digit(c)) return false;
    do {
      check.exponent_digit(c);
      pass(1);
      c = peek();
    } while (is_digit(c));
  }
  return check.finite();
}

// A number as the writer writes it: an integer without leading zeros that the
// reader keeps as an integer, or a floating-point number in the exact form
// the writer gives its value. The text is held whole, so the number lies in
// it from `begin`.
bool JsonScanner::number_as_written() {
  const size_t begin = at_;
  const bool negative = take('-');
  const size_t digits = at_;
  if (take('0')) {
    if (is_digit(peek())) return false;
  } else {
    if (!is_digit(peek())) return false;
    while (is_digit(peek())) pass(1);
  }
  const size_t integer_end = at_;
  bool fraction_or_exponent = false;
  if (take('.')) {
    if (!is_digit(peek())) return false;
    while (is_digit(peek())) pass(1);
    fraction_or_exponent = true;
  }
  if (take('e') || take('E')) {
    if (!take('+')) take('-');
    if (!is_digit(peek())) return false;
    while (is_digit(peek())) pass(1);
    fraction_or_exponent = true;
  }
  if (fraction_or_exponent) return floating_point_as_written(std::string_view(data_ + begin, at_ - begin));
  const std::string_view integer(data_ + digits, integer_end - digits);
  if (negative) return integer != "0" && digits_within(integer, kLargestNegative);
  return digits_within(integer, kLargestUnsigned);
}

bool JsonScanner::string(std::string* decoded) {
  if (!take('"')) return false;
  for (;;) {
    if (at_ == end_ && !fill()) return false;
    const size_t run = text_run(data_ + at_, end_ - at_);
    if (decoded != nullptr) decoded->append(data_ + at_, run);
    pass(run);
    if (at_ == end_) continue;
    const auto c = static_cast<unsigned char>(data_[at_]);
    if (c == '"') {
      pass(1);
      return true;
    }
    if (c < 0x20) return false;
    if (c == '\\' ? !escape(decoded) : !multibyte_character(decoded)) return false;
  }
}

bool JsonScanner::escape(std::string* decoded) {
  pass(1);
  char plain = '\0';
  switch (peek()) {
    case '"': plain = '"'; break;
    case '\\': plain = '\\'; break;
    case '/':
      // The writer leaves '/' as it is.
      if (form_ == JsonForm::written) return false;
      plain = '/';
      break;
    case 'b': plain = '\b'; break;
    case 'f': plain = '\f'; break;
    case 'n': plain = '\n'; break;
    case 'r': plain = '\r'; break;
    case 't': plain = '\t'; break;
    case 'u':
      pass(1);
      return code_unit_escape(decoded);
    default:
      return false;
  }
  pass(1);
  if (decoded != nullptr) decoded->push_back(plain);
  return true;
}

// The four digits of a \u escape, and of the low surrogate's escape after a
// high one.
bool JsonScanner::code_unit_escape(std::string* decoded) {
  const int unit = hex_digits();
  if (unit < 0) return false;
  uint32_t code_point = static_cast<uint32_t>(unit);
  if (form_ == JsonForm::written) {
    // Only the control characters without a short escape are written so.
    const bool short_escape = unit == '\b' || unit == '\f' || unit == '\n' || unit == '\r' || unit == '\t';
    if (unit >= 0x20 || short_escape) return false;
  } else if (unit >= 0xD800 && unit <= 0xDBFF) {
    if (!take('\\') || !take('u')) return false;
    const int low = hex_digits();
    if (low < 0xDC00 || low > 0xDFFF) return false;
    code_point = 0x10000 + ((code_point - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
  } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
    return false;
  }
  if (decoded != nullptr) append_utf8(*decoded, code_point);
  return true;
}

int JsonScanner::hex_digits() {
  int unit = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(peek(), form_);
    if (digit < 0) return -1;
    pass(1);
    unit = unit * 16 + digit;
  }
  return unit;
}

// One character of a string's text that runs over into the next piece, or a
// byte that opens none.
bool JsonScanner::multibyte_character(std::string* decoded) {
  const TextByte& first = kTextBytes[static_cast<unsigned char>(peek())];
  if (first.length < 2) return false;
  char bytes[4];
  uint32_t four = 0;
  for (size_t i = 0; i < first.length; ++i) {
    const int byte = peek();
    if (byte < 0) return false;
    bytes[i] = static_cast<char>(byte);
    four |= static_cast<uint32_t>(byte) << (8 * i);
    pass(1);
  }
  if (!text_character(four, first)) return false;
  if (decoded != nullptr) decoded->append(bytes, first.length);
  return true;
}

bool JsonScanner::rest_is_utf8() {
  for (int c = peek(); c >= 0; c = peek()) {
    if (c < 0x80) {
      pass(1);
    } else if (!multibyte_character(nullptr)) {
      return false;
    }
  }
  return !failed_;
}

}  // namespace quorin
