#include "backups/copy_envelope.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace quorin {
namespace {

constexpr size_t kPieceBytes = size_t{1} << 20;

// The bytes of a copy, a piece at a time, with what the scan keeps of them.
class ByteStream {
 public:
  // Fills `into` with up to `size` bytes; 0 at the end, negative on failure.
  using Read = std::function<ssize_t(char* into, size_t size)>;
  explicit ByteStream(Read read, size_t piece_bytes) : read_(std::move(read)), piece_(piece_bytes) {}

  // The next byte, or -1 at the end (or after a failure, which failed() tells).
  int peek() {
    if (at_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(piece_[at_]);
  }
  void advance() {
    if (capture_) capture_->push_back(piece_[at_]);
    ++at_;
  }
  bool take(char c) {
    if (peek() != static_cast<unsigned char>(c)) return false;
    advance();
    return true;
  }
  void skip_space() {
    for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek()) advance();
  }

  // Moves past the rest of a string whose opening quote was taken, up to and
  // with its closing quote; false when the text ends first. The bytes between
  // are not looked at, but for the escapes that keep a quote inside.
  bool rest_of_string() {
    for (;;) {
      if (peek() < 0) return false;
      const char* from = piece_.data() + at_;
      const size_t left = end_ - at_;
      const char* quote = static_cast<const char*>(std::memchr(from, '"', left));
      const char* stop = quote != nullptr ? quote : from + left;
      const char* escape = static_cast<const char*>(std::memchr(from, '\\', stop - from));
      if (escape != nullptr) stop = escape;
      keep(from, stop - from);
      at_ += stop - from;
      if (escape != nullptr) {
        advance();
        if (peek() < 0) return false;
        advance();
      } else if (quote != nullptr) {
        advance();
        return true;
      }
    }
  }

  // While set, every byte moved past is appended to the text.
  void capture_into(std::string* text) { capture_ = text; }
  bool failed() const { return failed_; }

 private:
  bool fill() {
    if (ended_) return false;
    ssize_t got = 0;
    do {
      got = read_(piece_.data(), piece_.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      ended_ = true;
      failed_ = got < 0;
      return false;
    }
    at_ = 0;
    end_ = static_cast<size_t>(got);
    return true;
  }
  void keep(const char* bytes, size_t size) {
    if (capture_) capture_->append(bytes, size);
  }

  Read read_;
  std::vector<char> piece_;
  size_t at_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  std::string* capture_ = nullptr;
};

// Where a value lies in the copy, as far as the envelope cares.
enum class Place { elsewhere, top, state, settings };

class EnvelopeScan {
 public:
  explicit EnvelopeScan(ByteStream& bytes) : bytes_(bytes) {}

  std::optional<CopyEnvelope> run() {
    bytes_.skip_space();
    if (!value(Place::top)) return std::nullopt;
    bytes_.skip_space();
    // As for the DOM reader, a zero byte ends the text.
    if (bytes_.peek() > 0 || bytes_.failed()) return std::nullopt;
    return std::move(envelope_);
  }

 private:
  bool value(Place place) {
    switch (bytes_.peek()) {
      case '{':
        return container(place, '}');
      case '[':
        return container(Place::elsewhere, ']');
      case '"':
        bytes_.advance();
        return bytes_.rest_of_string();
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

  // The value of a member the envelope keeps, read from its own text.
  bool kept_value(Json& kept) {
    std::string text;
    bytes_.capture_into(&text);
    const bool read = value(Place::elsewhere);
    bytes_.capture_into(nullptr);
    if (!read) return false;
    Result<Json> parsed = read_json(text);
    if (!parsed) return false;
    kept = std::move(*parsed);
    return true;
  }

  bool container(Place place, char closing) {
    if (++depth_ > kMaxJsonDepth) return false;
    bytes_.advance();
    bytes_.skip_space();
    if (!bytes_.take(closing)) {
      do {
        bytes_.skip_space();
        if (closing == '}' ? !member(place) : !value(Place::elsewhere)) return false;
        bytes_.skip_space();
      } while (bytes_.take(','));
      if (!bytes_.take(closing)) return false;
    }
    --depth_;
    return true;
  }

  bool member(Place place) {
    std::optional<std::string> name;
    if (place == Place::elsewhere) {
      if (!bytes_.take('"') || !bytes_.rest_of_string()) return false;
    } else {
      name = key();
      if (!name) return false;
    }
    bytes_.skip_space();
    if (!bytes_.take(':')) return false;
    bytes_.skip_space();
    if (place == Place::top) {
      if (Json* kept = envelope_member(*name)) return kept_value(*kept);
      if (*name == "state") {
        envelope_.business_name.clear();
        return value(Place::state);
      }
    } else if (place == Place::state && *name == "settings") {
      envelope_.business_name.clear();
      return value(Place::settings);
    } else if (place == Place::settings && *name == "name") {
      envelope_.business_name.clear();
      if (bytes_.peek() != '"') return value(Place::elsewhere);
      Json text;
      if (!kept_value(text)) return false;
      envelope_.business_name = text.get<std::string>();
      return true;
    }
    return value(Place::elsewhere);
  }

  // A member's name, escapes undone.
  std::optional<std::string> key() {
    std::string quoted;
    bytes_.capture_into(&quoted);
    const bool read = bytes_.take('"') && bytes_.rest_of_string();
    bytes_.capture_into(nullptr);
    if (!read) return std::nullopt;
    if (quoted.find('\\') == std::string::npos) return quoted.substr(1, quoted.size() - 2);
    Result<Json> decoded = read_json(quoted);
    if (!decoded) return std::nullopt;
    return decoded->get<std::string>();
  }

  Json* envelope_member(const std::string& name) {
    if (name == "exportedAt") return &envelope_.exported_at;
    if (name == "format") return &envelope_.format;
    if (name == "managedBy") return &envelope_.managed_by;
    if (name == "sourceBusiness") return &envelope_.source_business;
    return nullptr;
  }

  bool literal(std::string_view word) {
    for (char c : word) {
      if (!bytes_.take(c)) return false;
    }
    return true;
  }

  bool digits() {
    if (!is_digit(bytes_.peek())) return false;
    while (is_digit(bytes_.peek())) bytes_.advance();
    return true;
  }

  bool number() {
    bytes_.take('-');
    if (!bytes_.take('0') && !digits()) return false;
    if (bytes_.take('.') && !digits()) return false;
    if (bytes_.take('e') || bytes_.take('E')) {
      if (!bytes_.take('+')) bytes_.take('-');
      if (!digits()) return false;
    }
    return true;
  }

  static bool is_digit(int c) { return c >= '0' && c <= '9'; }

  ByteStream& bytes_;
  CopyEnvelope envelope_;
  int depth_ = 0;
};

Json member_or_null(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? Json(nullptr) : *it;
}

}  // namespace

std::optional<CopyEnvelope> read_copy_envelope(int fd) {
  ByteStream bytes([fd](char* into, size_t size) { return ::read(fd, into, size); }, kPieceBytes);
  return EnvelopeScan(bytes).run();
}

std::optional<CopyEnvelope> read_copy_envelope(std::string_view text, size_t piece_bytes) {
  ByteStream bytes(
      [&text](char* into, size_t size) {
        const size_t count = std::min(size, text.size());
        std::memcpy(into, text.data(), count);
        text.remove_prefix(count);
        return static_cast<ssize_t>(count);
      },
      std::clamp<size_t>(piece_bytes, 1, std::max<size_t>(text.size(), 1)));
  return EnvelopeScan(bytes).run();
}

CopyEnvelope copy_envelope_of(const Json& copy) {
  CopyEnvelope envelope;
  if (!copy.is_object()) return envelope;
  envelope.exported_at = member_or_null(copy, "exportedAt");
  envelope.format = member_or_null(copy, "format");
  envelope.managed_by = member_or_null(copy, "managedBy");
  envelope.source_business = member_or_null(copy, "sourceBusiness");
  const Json state = member_or_null(copy, "state");
  if (state.is_object()) {
    const Json settings = member_or_null(state, "settings");
    if (settings.is_object()) {
      const Json name = member_or_null(settings, "name");
      if (name.is_string()) envelope.business_name = name.get<std::string>();
    }
  }
  return envelope;
}

}  // namespace quorin
