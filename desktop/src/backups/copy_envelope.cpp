#include "backups/copy_envelope.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/json_scanner.h"

namespace quorin {
namespace {

constexpr size_t kPieceBytes = size_t{1} << 20;

// Where a value lies in the copy, as far as the envelope cares.
enum class Place { elsewhere, top, state, settings };

class EnvelopeScan {
 public:
  explicit EnvelopeScan(JsonScanner& scanner) : scanner_(scanner) {}

  std::optional<CopyEnvelope> run() {
    if (!scanner_.start() || !value(Place::top) || !scanner_.finish()) return std::nullopt;
    return std::move(envelope_);
  }

 private:
  bool value(Place place) {
    if (place == Place::elsewhere || scanner_.peek() != '{') return scanner_.value();
    if (!scanner_.open('{')) return false;
    scanner_.space();
    if (scanner_.close('}')) return true;
    do {
      scanner_.space();
      if (!member(place)) return false;
      scanner_.space();
    } while (scanner_.take(','));
    return scanner_.close('}');
  }

  bool member(Place place) {
    std::string name;
    if (!scanner_.string(&name)) return false;
    scanner_.space();
    if (!scanner_.take(':')) return false;
    scanner_.space();
    if (place == Place::top) {
      if (Json* kept = envelope_member(name)) return kept_value(*kept);
      if (name == "state") {
        envelope_.business_name.clear();
        return value(Place::state);
      }
    } else if (place == Place::state && name == "settings") {
      envelope_.business_name.clear();
      return value(Place::settings);
    } else if (place == Place::settings && name == "name") {
      envelope_.business_name.clear();
      if (scanner_.peek() != '"') return scanner_.value();
      return scanner_.string(&envelope_.business_name);
    }
    return scanner_.value();
  }

  // The value of a member the envelope keeps, read from its own text.
  bool kept_value(Json& kept) {
    std::string text;
    scanner_.capture_into(&text);
    const bool read = scanner_.value();
    scanner_.capture_into(nullptr);
    if (!read) return false;
    Result<Json> parsed = read_json(text);
    if (!parsed) return false;
    kept = std::move(*parsed);
    return true;
  }

  Json* envelope_member(const std::string& name) {
    if (name == "exportedAt") return &envelope_.exported_at;
    if (name == "format") return &envelope_.format;
    if (name == "managedBy") return &envelope_.managed_by;
    if (name == "sourceBusiness") return &envelope_.source_business;
    if (name == "version") return &envelope_.version;
    return nullptr;
  }

  JsonScanner& scanner_;
  CopyEnvelope envelope_;
};

// The member, read in place; null when the object has none.
const Json& member_or_null(const Json& object, const char* key) {
  static const Json kNull;
  auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

}  // namespace

std::optional<CopyEnvelope> read_copy_envelope(int fd) {
  JsonScanner scanner([fd](char* into, size_t size) { return ::read(fd, into, size); }, kPieceBytes);
  return EnvelopeScan(scanner).run();
}

std::optional<CopyEnvelope> read_copy_envelope(std::string_view text, size_t piece_bytes) {
  JsonScanner scanner(
      [&text](char* into, size_t size) {
        const size_t count = std::min(size, text.size());
        std::memcpy(into, text.data(), count);
        text.remove_prefix(count);
        return static_cast<ssize_t>(count);
      },
      std::clamp<size_t>(piece_bytes, 1, std::max<size_t>(text.size(), 1)));
  return EnvelopeScan(scanner).run();
}

CopyEnvelope copy_envelope_of(const Json& copy) {
  CopyEnvelope envelope;
  if (!copy.is_object()) return envelope;
  envelope.exported_at = member_or_null(copy, "exportedAt");
  envelope.format = member_or_null(copy, "format");
  envelope.managed_by = member_or_null(copy, "managedBy");
  envelope.source_business = member_or_null(copy, "sourceBusiness");
  envelope.version = member_or_null(copy, "version");
  const Json& state = member_or_null(copy, "state");
  if (state.is_object()) {
    const Json& settings = member_or_null(state, "settings");
    if (settings.is_object()) {
      const Json& name = member_or_null(settings, "name");
      if (name.is_string()) envelope.business_name = name.get<std::string>();
    }
  }
  return envelope;
}

}  // namespace quorin
