#pragma once
// One reading of the JSON grammar for the readers that check a text without
// building its values: the listing of saved copies, which reads a file of tens
// of megabytes a piece at a time, and the outline of a stored state, which
// holds its text whole. The caller walks the few containers it cares about
// with open, take and close, and passes over every other value with value(),
// which checks it whole: strings (UTF-8, control characters, escapes and
// their surrogate pairs), numbers (their form, and that the reader's double
// stays finite), literals, and nesting up to kMaxJsonDepth levels.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

enum class JsonForm {
  // Exactly the texts that read_json takes and that are UTF-8 throughout,
  // as a saved copy is read back: a byte-order mark and whitespace where the
  // reader skips them, and a zero byte ending the text.
  read,
  // Only the texts that write_json writes: no whitespace, keys sorted and
  // unique at every level, strings and numbers in the writer's own form.
  written,
};

class JsonScanner {
 public:
  // Fills `into` with up to `size` bytes; 0 at the end, negative on a failure
  // (errno tells which; EINTR is tried again).
  using ReadPiece = std::function<ssize_t(char* into, size_t size)>;

  // A text read a piece at a time, in the reader's form.
  JsonScanner(ReadPiece read, size_t piece_bytes);
  // A text held whole.
  JsonScanner(std::string_view text, JsonForm form);

  // Before the first value: the byte-order mark and whitespace the reader
  // skips. False on a broken mark.
  bool start();
  // After the last value: whether only what the reader skips is left. In the
  // reader's form that is whitespace, then the end or a zero byte (after which
  // the rest need only be UTF-8); in the written form, nothing.
  bool finish();

  // The next byte, or -1 at the end of the text or after a failure to read.
  int peek() {
    if (at_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(data_[at_]);
  }
  bool take(char c) {
    if (peek() != static_cast<unsigned char>(c)) return false;
    pass(1);
    return true;
  }
  // Whitespace between tokens; there is none in the written form.
  void space() {
    if (form_ == JsonForm::written) return;
    for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek()) pass(1);
  }

  // Opens an array or object the caller walks itself, counting it against the
  // depth limit; false when the byte is another or the limit is passed.
  bool open(char opening);
  // Closes the innermost open container when the byte is its closing one.
  bool close(char closing);

  // One value of any kind, checked and passed over.
  bool value();
  // A string, its text with escapes undone appended to `decoded` when given.
  bool string(std::string* decoded);

  // The most containers that were open at once so far.
  int deepest() const { return deepest_; }
  // How many bytes of the text have been passed.
  size_t offset() const { return before_ + at_; }
  // While set, every byte passed is appended to the text.
  void capture_into(std::string* text) { capture_ = text; }

 private:
  bool fill();
  void pass(size_t count) {
    if (capture_ != nullptr) capture_->append(data_ + at_, count);
    at_ += count;
  }

  bool object();
  bool array();
  bool literal(std::string_view word);
  bool number();
  bool number_as_read();
  bool number_as_written();
  bool escape(std::string* decoded);
  bool code_unit_escape(std::string* decoded);
  int hex_digits();
  bool multibyte_character(std::string* decoded);
  bool rest_is_utf8();

  const JsonForm form_;
  ReadPiece read_;
  std::vector<char> buffer_;
  const char* data_ = nullptr;
  size_t at_ = 0;
  size_t end_ = 0;
  size_t before_ = 0;  // bytes of the pieces before this one
  bool failed_ = false;
  int depth_ = 0;
  int deepest_ = 0;
  std::string* capture_ = nullptr;
};

}  // namespace quorin
