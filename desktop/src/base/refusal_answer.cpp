/*
 * Turns a failure that carries a code into the JSON object the page acts on.
 */
#include "base/refusal_answer.h"

namespace quorin {
namespace {

const char* code_name(RefusalCode code) {
  switch (code) {
    case RefusalCode::check:
      return "check";
    case RefusalCode::stale:
      return "stale";
    case RefusalCode::conflict:
      return "conflict";
    // Ends in the empty name, which is never sent: refusal_answer returns before asking for it.
    case RefusalCode::none:
      break;
  }
  return "";
}

}  // namespace

std::optional<Json> refusal_answer(const Failure& failure) {
  if (failure.code == RefusalCode::none) return std::nullopt;
  return Json{{"code", code_name(failure.code)}, {"fields", failure.fields}, {"message", failure.message}};
}

}  // namespace quorin
