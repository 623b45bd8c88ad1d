#pragma once
// A refusal as it reaches the interface beside its message, for the page to
// act on without reading the words:
//   {"code": "check" | "stale" | "conflict", "fields": [member, ...], "message": text}

#include <optional>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

// None for a failure that carries no code: only its message is sent.
std::optional<Json> refusal_answer(const Failure& failure);

}  // namespace quorin
