#include "pdf/loose_json.h"

#include <cmath>
#include <limits>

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

int64_t integer_field(const Json& record, std::string_view key) {
  const Json* value = member(record, key);
  if (value == nullptr) return 0;
  if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<int64_t>();
  if (value->is_number_unsigned()) {
    uint64_t n = value->get<uint64_t>();
    return n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                           : static_cast<int64_t>(n);
  }
  if (!value->is_number_float()) return 0;
  double n = std::round(value->get<double>());
  if (n >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (n <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(n);
}

const Json* list_field(const Json& record, std::string_view key) {
  const Json* value = member(record, key);
  return value != nullptr && value->is_array() ? value : nullptr;
}

const Json* object_field(const Json& record, std::string_view key) {
  const Json* value = member(record, key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

const Json* find_record_by_id(const Json* list, std::string_view id) {
  if (list == nullptr || !list->is_array()) return nullptr;
  for (const Json& entry : *list) {
    const Json* entry_id = member(entry, "id");
    if (entry_id != nullptr && entry_id->is_string() && entry_id->get_ref<const std::string&>() == id) return &entry;
  }
  return nullptr;
}

}  // namespace quorin
