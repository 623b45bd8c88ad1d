/*
 * Turns JSON text into values and back, and words the faults for the user. Both readers refuse a
 * container nested past kMaxJsonDepth as it opens, so an over-deep value is never built: one stops
 * the parser from its event handler, the other throws out of the library's callback. Library
 * exceptions end here as failed results, their text reworked by json_error_text. The nesting
 * counter works on raw text alone and shares no state with the readers.
 */
#include "base/json.h"

#include <algorithm>

namespace quorin {

std::string write_json(const Json& value) {
  // Indent -1 gives compact text, and false keeps non-ASCII characters unescaped. With the replace
  // handler, invalid UTF-8 in a string is written as U+FFFD; the default handler would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string json_error_text(const Json::exception& error) {
  std::string text = error.what();
  // Drop the library's "[json.exception.parse_error.101] " label.
  if (!text.empty() && text.front() == '[') {
    const size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  // "parse error at line 1, column 2: description" becomes
  // "description at line 1 column 2".
  constexpr std::string_view kPlace = "parse error at line ";
  if (text.starts_with(kPlace)) {
    const size_t comma = text.find(", column ", kPlace.size());
    const size_t colon = text.find(": ", kPlace.size());
    if (comma != std::string::npos && colon != std::string::npos && comma < colon) {
      const std::string line = text.substr(kPlace.size(), comma - kPlace.size());
      const std::string column = text.substr(comma + 9, colon - comma - 9);
      return text.substr(colon + 2) + " at line " + line + " column " + column;
    }
  }
  constexpr std::string_view kPlainParseError = "parse error: ";
  if (text.starts_with(kPlainParseError)) text.erase(0, kPlainParseError.size());
  return text;
}

int json_nesting(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Brackets inside strings never get here; "[{}]" gives 2 and "[][]" gives 1.
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == '\0') {
      break;  // the reader's text ends there
    }
  }
  return deepest;
}

namespace {

// The library's own value builder, refusing to open a container past the limit.
class DepthLimitedBuilder {
 public:
  // True lets the library's builder throw on a parse error, which read_json catches to get the
  // description.
  explicit DepthLimitedBuilder(Json& root) : dom_(root, true) {}
  bool too_deep = false;

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) { return dom_.number_float(value, text); }
  bool string(Json::string_t& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool start_object(std::size_t size) { return deeper() && dom_.start_object(size); }
  bool key(Json::string_t& name) { return dom_.key(name); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return deeper() && dom_.start_array(size); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return dom_.parse_error(position, token, error);
  }

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;

  // Level 512 passes; level 513 sets the flag and returns false, which ends the parse before the
  // container is created.
  bool deeper() {
    if (++depth_ <= kMaxJsonDepth) return true;
    too_deep = true;
    return false;
  }
};

struct TooDeep {};

}  // namespace

Result<Json> read_json(std::string_view text) {
  Json value;
  DepthLimitedBuilder builder(value);
  try {
    if (!Json::sax_parse(text, &builder)) return fail(builder.too_deep ? kJsonTooDeepMessage : "Invalid JSON");
  } catch (const Json::exception& error) {
    return fail(json_error_text(error));
  }
  return value;
}

Result<Json> read_json(std::string_view text, const Json::parser_callback_t& keep) {
  // The callback sees each container as it opens, before anything inside it is built.
  Json::parser_callback_t limited = [&keep](int depth, Json::parse_event_t event, Json& parsed) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    // The depth counts containers already open, 0 for the outermost, so 512 here means a 513th
    // level. Returning false would only drop the value and parse on, hence the throw.
    if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
    return keep(depth, event, parsed);
  };
  try {
    return Json::parse(text, limited);
  } catch (const Json::exception& error) {
    return fail(json_error_text(error));
  } catch (const TooDeep&) {
    return fail(kJsonTooDeepMessage);
  }
}

}  // namespace quorin
