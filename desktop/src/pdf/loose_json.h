#pragma once
// Reading stored workspace records loosely: a missing or mistyped text
// prints empty and a missing list or object counts as absent. The numbers a
// document prints are read by their own kind's reader (printed_numbers.h).

#include <string>
#include <string_view>

#include "base/json.h"

namespace quorin {

// The member when `record` is an object that has it, else nullptr.
const Json* member(const Json& record, std::string_view key);

// The member's text; anything but a JSON string reads as "".
std::string text_field(const Json& record, std::string_view key);
// Whether the member is a JSON string (possibly empty).
bool has_text(const Json& record, std::string_view key);
// Whether the member is a JSON string of at least one character.
bool has_nonempty_text(const Json& record, std::string_view key);

// The member when it is an array (or an object), else nullptr.
const Json* list_field(const Json& record, std::string_view key);
const Json* object_field(const Json& record, std::string_view key);

// The first object of `list` whose `id` is a text equal to `id`, byte for byte.
const Json* find_record_by_id(const Json* list, std::string_view id);

}  // namespace quorin
