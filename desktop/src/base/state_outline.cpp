#include "base/state_outline.h"

#include <string_view>

#include "base/json.h"
#include "base/large_text.h"

namespace quorin {
namespace {

constexpr std::string_view kLargestUnsigned = "18446744073709551615";
constexpr std::string_view kLargestNegative = "9223372036854775808";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether a run of digits, without leading zeros, stays within a limit of the
// same form.
bool digits_within(std::string_view digits, std::string_view limit) {
  if (digits.size() != limit.size()) return digits.size() < limit.size();
  return digits <= limit;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Checks the text as the writer writes it, one value at a time, moving `at`
// past each value read.
// Where a member's value lies in the text, and its elements when an array.
struct TextSpan {
  size_t begin = 0;
  size_t end = 0;
};
struct ScannedMember {
  std::string key;
  TextSpan value;
  bool is_array = false;
  std::vector<TextSpan> elements;
};

class WrittenJsonScanner {
 public:
  explicit WrittenJsonScanner(std::string_view text) : text_(text) {}

  std::optional<std::vector<ScannedMember>> top_level_object() {
    std::vector<ScannedMember> members;
    if (!open_container('{')) return std::nullopt;
    if (take('}')) return finished() ? std::optional(std::move(members)) : std::nullopt;
    do {
      ScannedMember member;
      if (!key_after(members.empty() ? nullptr : &members.back().key, member.key)) return std::nullopt;
      member.value.begin = at_;
      member.is_array = peek() == '[';
      if (!(member.is_array ? array(&member.elements) : value())) return std::nullopt;
      member.value.end = at_;
      members.push_back(std::move(member));
    } while (take(','));
    if (!take('}')) return std::nullopt;
    --depth_;
    return finished() ? std::optional(std::move(members)) : std::nullopt;
  }

 private:
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool take(char c) {
    if (peek() != c || at_ >= text_.size()) return false;
    ++at_;
    return true;
  }
  bool finished() const { return at_ == text_.size(); }

  bool open_container(char opening) {
    if (!take(opening)) return false;
    return ++depth_ <= kMaxJsonDepth;
  }

  bool value() {
    switch (peek()) {
      case '{':
        return object();
      case '[':
        return array(nullptr);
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

  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // A key greater than the one before it (when there is one), then ':'.
  bool key_after(const std::string* previous, std::string& key) {
    if (!string(&key)) return false;
    if (previous != nullptr && !(*previous < key)) return false;
    return take(':');
  }

  bool object() {
    if (!open_container('{')) return false;
    if (!take('}')) {
      std::string previous;
      std::string key;
      bool first = true;
      do {
        if (!key_after(first ? nullptr : &previous, key)) return false;
        if (!value()) return false;
        previous.swap(key);
        key.clear();
        first = false;
      } while (take(','));
      if (!take('}')) return false;
    }
    --depth_;
    return true;
  }

  bool array(std::vector<TextSpan>* elements) {
    if (!open_container('[')) return false;
    if (!take(']')) {
      do {
        const size_t begin = at_;
        if (!value()) return false;
        if (elements != nullptr) elements->push_back({begin, at_});
      } while (take(','));
      if (!take(']')) return false;
    }
    --depth_;
    return true;
  }

  // A string as the writer writes it: raw UTF-8, and escapes only for '"',
  // '\' and the control characters. Its text, escapes undone, goes to
  // `decoded` when one is given.
  bool string(std::string* decoded) {
    if (!take('"')) return false;
    while (true) {
      const size_t run = at_;
      while (at_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[at_]);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++at_;
      }
      if (decoded != nullptr) decoded->append(text_.substr(run, at_ - run));
      if (at_ >= text_.size()) return false;
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escape(decoded)) return false;
      } else {
        const size_t begin = at_;
        if (!multibyte_character()) return false;
        if (decoded != nullptr) decoded->append(text_.substr(begin, at_ - begin));
      }
    }
  }

  bool escape(std::string* decoded) {
    ++at_;
    char plain = '\0';
    switch (peek()) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': {
        // Only control characters without a short escape are written so.
        if (text_.substr(at_, 3) != "u00") return false;
        if (at_ + 5 > text_.size()) return false;
        const int high = hex_value(text_[at_ + 3]);
        const int low = hex_value(text_[at_ + 4]);
        if (high < 0 || high > 1 || low < 0) return false;
        plain = static_cast<char>(high * 16 + low);
        if (plain == '\b' || plain == '\f' || plain == '\n' || plain == '\r' || plain == '\t') return false;
        at_ += 5;
        if (decoded != nullptr) decoded->push_back(plain);
        return true;
      }
      default:
        return false;
    }
    ++at_;
    if (decoded != nullptr) decoded->push_back(plain);
    return true;
  }

  // One well-formed UTF-8 sequence of two to four bytes (no overlong forms,
  // no surrogates, nothing past U+10FFFF).
  bool multibyte_character() {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    int continuation = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      continuation = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuation = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuation = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (at_ + continuation >= text_.size()) return false;
    for (int i = 1; i <= continuation; ++i) {
      const auto byte = static_cast<unsigned char>(text_[at_ + i]);
      if (byte < low || byte > high) return false;
      low = 0x80;
      high = 0xBF;
    }
    at_ += continuation + 1;
    return true;
  }

  // A number as the writer writes it: an integer without leading zeros that
  // the reader keeps as an integer, or a floating-point number in the exact
  // form the writer gives its value.
  bool number() {
    const size_t begin = at_;
    const bool negative = take('-');
    const size_t digits = at_;
    if (take('0')) {
      if (is_digit(peek())) return false;
    } else {
      if (!is_digit(peek())) return false;
      while (is_digit(peek())) ++at_;
    }
    const size_t integer_end = at_;
    bool fraction_or_exponent = false;
    if (take('.')) {
      if (!is_digit(peek())) return false;
      while (is_digit(peek())) ++at_;
      fraction_or_exponent = true;
    }
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!is_digit(peek())) return false;
      while (is_digit(peek())) ++at_;
      fraction_or_exponent = true;
    }
    const std::string_view token = text_.substr(begin, at_ - begin);
    if (fraction_or_exponent) return floating_point_as_written(token);
    const std::string_view integer = text_.substr(digits, integer_end - digits);
    if (negative) return integer != "0" && digits_within(integer, kLargestNegative);
    return digits_within(integer, kLargestUnsigned);
  }

  static bool floating_point_as_written(std::string_view token) {
    Json value = Json::parse(token, nullptr, false);
    return value.is_number_float() && write_json(value) == token;
  }

  std::string_view text_;
  size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

TextPiece own_piece(std::string text) {
  const size_t size = text.size();
  return TextPiece{std::make_shared<const std::string>(std::move(text)), 0, size};
}

std::string_view piece_text(const TextPiece& piece, std::string_view base) {
  if (piece.text) return *piece.text;
  return base.substr(piece.at, piece.size);
}

std::optional<OutlinedState> outline_written_state(std::string_view text, ElementPieces elements,
                                                   int64_t generation) {
  std::optional<std::vector<ScannedMember>> scanned = WrittenJsonScanner(text).top_level_object();
  if (!scanned) return std::nullopt;
  auto copied = [text](TextSpan span) { return std::string(text.substr(span.begin, span.end - span.begin)); };
  auto element = [&](TextSpan span) {
    if (elements == ElementPieces::copied) return own_piece(copied(span));
    return TextPiece{nullptr, span.begin, span.end - span.begin};
  };
  OutlinedState state;
  if (elements == ElementPieces::in_text) {
    state.base = BaseText{text.size(), generation};
    state.is_whole_base = true;
  }
  state.members.reserve(scanned->size());
  for (ScannedMember& member : *scanned) {
    OutlineMember outlined{std::move(member.key), member.is_array, nullptr, {}, member.value.end - member.value.begin};
    if (member.is_array) {
      outlined.elements.reserve(member.elements.size());
      for (TextSpan span : member.elements) outlined.elements.push_back(element(span));
    } else {
      outlined.value = std::make_shared<const std::string>(copied(member.value));
    }
    state.members.push_back(std::make_shared<const OutlineMember>(std::move(outlined)));
  }
  return state;
}

bool is_base_of(std::string_view base, int64_t generation, const OutlinedState& state) {
  return !state.base || *state.base == BaseText{base.size(), generation};
}

void measure_value(OutlineMember& member) {
  if (!member.is_array) {
    member.value_size = member.value->size();
    return;
  }
  size_t size = 2 + (member.elements.empty() ? 0 : member.elements.size() - 1);
  for (const TextPiece& element : member.elements) size += element.size;
  member.value_size = size;
}

size_t written_size(const OutlinedState& state) {
  size_t size = 2;
  for (const auto& member : state.members) size += write_json(Json(member->key)).size() + 2 + member->value_size;
  return size - (state.members.empty() ? 0 : 1);
}

namespace {

// Appends the state's text; with `rebased`, also gives each member again with
// its elements where they now lie in `text`.
void append_members(std::string& text, const OutlinedState& state, std::string_view base, OutlinedState* rebased) {
  text.push_back('{');
  bool first_member = true;
  for (const auto& shared : state.members) {
    const OutlineMember& member = *shared;
    if (!first_member) text.push_back(',');
    first_member = false;
    text.append(write_json(Json(member.key)));
    text.push_back(':');
    if (!member.is_array) {
      text.append(*member.value);
      if (rebased) rebased->members.push_back(shared);
      continue;
    }
    OutlineMember moved{member.key, true, nullptr, {}, member.value_size};
    if (rebased) moved.elements.reserve(member.elements.size());
    text.push_back('[');
    for (size_t i = 0; i < member.elements.size(); ++i) {
      if (i > 0) text.push_back(',');
      const std::string_view element = piece_text(member.elements[i], base);
      if (rebased) moved.elements.push_back(TextPiece{nullptr, text.size(), element.size()});
      text.append(element);
    }
    text.push_back(']');
    if (rebased) rebased->members.push_back(std::make_shared<const OutlineMember>(std::move(moved)));
  }
  text.push_back('}');
}

}  // namespace

std::string written_text(const OutlinedState& state, std::string_view base) {
  std::string text;
  reserve_large_text(text, written_size(state));
  append_members(text, state, base, nullptr);
  return text;
}

RebasedState written_as_base(const OutlinedState& state, std::string_view base) {
  RebasedState rebased;
  reserve_large_text(rebased.text, written_size(state));
  rebased.state.members.reserve(state.members.size());
  append_members(rebased.text, state, base, &rebased.state);
  rebased.state.base = BaseText{rebased.text.size(), 0};
  rebased.state.is_whole_base = true;
  return rebased;
}

}  // namespace quorin
