/*
 * Reads stored records of uncertain shape by checking the JSON type before using a value. The
 * typed readers go through member, so a record that is not an object behaves like one that lacks
 * the key. Returned pointers point into the caller's JSON and hold only while it lives unchanged.
 */
#include "pdf/loose_json.h"

namespace quorin {

const Json* member(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto found = record.find(key);
  return found == record.end() ? nullptr : &*found;
}

std::string text_field(const Json& record, std::string_view key) {
  const Json* value = member(record, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

bool has_text(const Json& record, std::string_view key) {
  const Json* value = member(record, key);
  return value != nullptr && value->is_string();
}

bool has_nonempty_text(const Json& record, std::string_view key) {
  const Json* value = member(record, key);
  return value != nullptr && value->is_string() && !value->get_ref<const std::string&>().empty();
}

const Json* list_field(const Json& record, std::string_view key) {
  const Json* value = member(record, key);
  return value != nullptr && value->is_array() ? value : nullptr;
}

const Json* object_field(const Json& record, std::string_view key) {
  const Json* value = member(record, key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

// Accepts a null list, so the result of list_field can be passed in unchecked. Entries that are
// not objects or have no text id are passed over, and the first of duplicate ids wins.
const Json* find_record_by_id(const Json* list, std::string_view id) {
  if (list == nullptr || !list->is_array()) return nullptr;
  for (const Json& entry : *list) {
    const Json* entry_id = member(entry, "id");
    if (entry_id != nullptr && entry_id->is_string() && entry_id->get_ref<const std::string&>() == id) return &entry;
  }
  return nullptr;
}

}  // namespace quorin
