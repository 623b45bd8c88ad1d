/*
 * Reads string members out of JSON so that callers need no shape checks; body_text makes a missing
 * member and an empty one look alike.
 */
#include "main/request_texts.h"

namespace quorin {

std::optional<std::string> text_member(const Json& object, const char* name) {
  if (!object.is_object()) return std::nullopt;
  auto member = object.find(name);
  if (member == object.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

std::string body_text(const Json& body, const char* name) { return text_member(body, name).value_or(""); }

}  // namespace quorin
