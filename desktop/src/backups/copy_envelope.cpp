#include "backups/copy_envelope.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_set>

#include "backups/backup_file.h"
#include "base/json_scanner.h"
#include "db/store.h"

namespace quorin {
namespace {

constexpr size_t kPieceBytes = size_t{1} << 20;

// A state's schema as the interface compares it: any number equal to this release's.
bool is_current_schema(const Json& schema) {
  return schema.is_number() && schema.get<double>() == kWorkspaceSchema;
}

bool is_collection(std::string_view name) {
  return std::find(std::begin(kWorkspaceCollections), std::end(kWorkspaceCollections), name) !=
         std::end(kWorkspaceCollections);
}

// Whether a member of a state is held to its kind by a field of its own.
bool is_told_apart(std::string_view name) { return name == "settings" || name == "roles" || is_collection(name); }

// Whether the value is a list of records with text ids unique in it.
bool is_record_list(const Json& value) {
  if (!value.is_array()) return false;
  std::unordered_set<std::string> ids;
  return std::all_of(value.begin(), value.end(), [&](const Json& record) {
    if (!record.is_object()) return false;
    auto id = record.find("id");
    return id != record.end() && id->is_string() && ids.insert(id->get<std::string>()).second;
  });
}

// The levels of arrays and objects the deepest value lies in, its outermost
// container included.
int nesting_of(const Json& value) {
  if (!value.is_structured()) return 0;
  int deepest = 0;
  for (const Json& element : value) deepest = std::max(deepest, nesting_of(element));
  return deepest + 1;
}

// Where a value lies in the copy, as far as the envelope cares.
enum class Place { elsewhere, top, state, settings };

class EnvelopeScan {
 public:
  explicit EnvelopeScan(JsonScanner& scanner) : scanner_(scanner) {}

  std::optional<CopyEnvelope> run() {
    if (!scanner_.start() || !value(Place::top) || !scanner_.finish()) return std::nullopt;
    envelope_.nesting = scanner_.deepest();
    return std::move(envelope_);
  }

 private:
  bool value(Place place) {
    if (place == Place::elsewhere || scanner_.peek() != '{') return scanner_.value();
    return members([&](const std::string& name) { return member(place, name); });
  }

  // Walks an object, handing each member's name to `read`, which reads its value.
  template <typename Read>
  bool members(Read&& read) {
    if (!scanner_.open('{')) return false;
    scanner_.space();
    if (scanner_.close('}')) return true;
    do {
      scanner_.space();
      std::string name;
      if (!scanner_.string(&name)) return false;
      scanner_.space();
      if (!scanner_.take(':')) return false;
      scanner_.space();
      if (!read(name)) return false;
      scanner_.space();
    } while (scanner_.take(','));
    return scanner_.close('}');
  }

  // Walks an array, with `read` reading each element.
  template <typename Read>
  bool elements(Read&& read) {
    if (!scanner_.open('[')) return false;
    scanner_.space();
    if (scanner_.close(']')) return true;
    do {
      scanner_.space();
      if (!read()) return false;
      scanner_.space();
    } while (scanner_.take(','));
    return scanner_.close(']');
  }

  bool member(Place place, const std::string& name) {
    // A member read again replaces what its earlier reading found.
    if (place == Place::top) {
      if (Json* kept = envelope_member(name)) return kept_value(*kept);
      if (name == "state") {
        forget_settings();
        envelope_.state_is_object = scanner_.peek() == '{';
        envelope_.schema_is_current = false;
        envelope_.roles_are_texts = true;
        envelope_.lists_of_other_kinds.clear();
        envelope_.members_out_of_shape.clear();
        return value(Place::state);
      }
    } else if (place == Place::state && name == "settings") {
      forget_settings();
      envelope_.settings_is_object = scanner_.peek() == '{';
      return value(Place::settings);
    } else if (place == Place::state && name == "schema") {
      envelope_.schema_is_current = false;
      const int first = scanner_.peek();
      if (first != '-' && (first < '0' || first > '9')) return scanner_.value();
      Json schema;
      if (!kept_value(schema)) return false;
      envelope_.schema_is_current = is_current_schema(schema);
      return true;
    } else if (place == Place::state && name == "roles") {
      return text_list(envelope_.roles_are_texts);
    } else if (place == Place::state && is_collection(name)) {
      bool sound = false;
      if (!record_list(sound)) return false;
      if (sound) {
        envelope_.lists_of_other_kinds.erase(name);
      } else {
        envelope_.lists_of_other_kinds.insert(name);
      }
      return true;
    } else if (place == Place::state && !is_told_apart(name)) {
      bool in_shape = true;
      if (!scan_member_in_shape(scanner_, name, in_shape)) return false;
      if (in_shape) {
        envelope_.members_out_of_shape.erase(name);
      } else {
        envelope_.members_out_of_shape.insert(name);
      }
      return true;
    } else if (place == Place::settings && name == "name") {
      envelope_.business_name.clear();
      envelope_.name_is_text = scanner_.peek() == '"';
      if (!envelope_.name_is_text) return scanner_.value();
      return scanner_.string(&envelope_.business_name);
    }
    return scanner_.value();
  }

  // Whether the value is a list of texts.
  bool text_list(bool& sound) {
    sound = scanner_.peek() == '[';
    if (!sound) return scanner_.value();
    return elements([&] {
      if (scanner_.peek() != '"') sound = false;
      return scanner_.value();
    });
  }

  // Whether the value is a list of records with text ids unique in it.
  bool record_list(bool& sound) {
    sound = scanner_.peek() == '[';
    if (!sound) return scanner_.value();
    std::unordered_set<std::string> ids;
    return elements([&] {
      std::optional<std::string> id;
      if (!record_id(id)) return false;
      if (!id || !ids.insert(std::move(*id)).second) sound = false;
      return true;
    });
  }

  // A record's text id; none when the value is not an object or its last
  // "id" is not a text.
  bool record_id(std::optional<std::string>& id) {
    if (scanner_.peek() != '{') return scanner_.value();
    return members([&](const std::string& name) {
      if (name != "id") return scanner_.value();
      id.reset();
      if (scanner_.peek() != '"') return scanner_.value();
      return scanner_.string(&id.emplace());
    });
  }

  void forget_settings() {
    envelope_.settings_is_object = false;
    envelope_.name_is_text = false;
    envelope_.business_name.clear();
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
  // A piece no larger than the file: a folder of many small copies is listed
  // without a megabyte taken and cleared for each.
  size_t piece_bytes = kPieceBytes;
  if (struct stat info; ::fstat(fd, &info) == 0 && info.st_size >= 0) {
    piece_bytes = std::min(piece_bytes, size_t(info.st_size) + 1);
  }
  JsonScanner scanner([fd](char* into, size_t size) { return ::read(fd, into, size); }, piece_bytes);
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

namespace {

// What a restore asks of the state, read in place.
void describe_state(CopyEnvelope& envelope, const Json& state) {
  envelope.state_is_object = state.is_object();
  if (!state.is_object()) return;
  envelope.schema_is_current = is_current_schema(member_or_null(state, "schema"));
  auto roles = state.find("roles");
  envelope.roles_are_texts =
      roles == state.end() || (roles->is_array() && std::all_of(roles->begin(), roles->end(),
                                                                [](const Json& role) { return role.is_string(); }));
  for (const char* name : kWorkspaceCollections) {
    auto list = state.find(name);
    if (list != state.end() && !is_record_list(*list)) envelope.lists_of_other_kinds.insert(name);
  }
  for (const auto& [name, value] : state.items()) {
    if (!is_told_apart(name) && !member_in_shape(name, value)) envelope.members_out_of_shape.insert(name);
  }
  const Json& settings = member_or_null(state, "settings");
  envelope.settings_is_object = settings.is_object();
  if (!settings.is_object()) return;
  const Json& name = member_or_null(settings, "name");
  envelope.name_is_text = name.is_string();
  if (name.is_string()) envelope.business_name = name.get<std::string>();
}

}  // namespace

CopyEnvelope copy_envelope_of(const Json& copy) {
  CopyEnvelope envelope;
  envelope.nesting = nesting_of(copy);
  if (!copy.is_object()) return envelope;
  envelope.exported_at = member_or_null(copy, "exportedAt");
  envelope.format = member_or_null(copy, "format");
  envelope.managed_by = member_or_null(copy, "managedBy");
  envelope.source_business = member_or_null(copy, "sourceBusiness");
  envelope.version = member_or_null(copy, "version");
  describe_state(envelope, member_or_null(copy, "state"));
  return envelope;
}

CopyEnvelope copy_envelope_of_state(const Json& state) {
  CopyEnvelope envelope;
  envelope.format = kBackupFormat;
  envelope.managed_by = kBackupFormat;
  envelope.version = kBackupVersion;
  // The state lies one level down in its copy.
  envelope.nesting = nesting_of(state) + 1;
  describe_state(envelope, state);
  return envelope;
}

Status check_restorable(const CopyEnvelope& envelope) {
  if (envelope.format != kBackupFormat || !is_backup_version(envelope.version)) return fail(kNotABackupMessage);
  if (envelope.nesting > kMaxCopyDepth) return fail(kJsonTooDeepMessage);
  if (!envelope.state_is_object || !envelope.schema_is_current || !envelope.settings_is_object ||
      !envelope.name_is_text || !envelope.roles_are_texts) {
    return fail(kInvalidWorkspaceStateMessage);
  }
  for (const char* name : kWorkspaceCollections) {
    if (envelope.lists_of_other_kinds.contains(name)) return fail(std::string("Invalid ") + name + " data");
  }
  if (!envelope.members_out_of_shape.empty()) return fail(kInvalidWorkspaceStateMessage);
  return {};
}

}  // namespace quorin
