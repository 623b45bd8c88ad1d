#pragma once
// Failures are values: every fallible operation returns a Result carrying
// either its value or the message meant for the user.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorin {

// What the interface may act on beside a refusal's message: a check of what
// was sent, a view of the workspace another writer has moved on from, or a
// conflict with what another window stored meanwhile. Any other failure
// carries none and is only shown.
enum class RefusalCode { none, check, stale, conflict };

struct Failure {
  std::string message;
  RefusalCode code = RefusalCode::none;
  // The members of the request the refusal speaks of, as the request names them.
  std::vector<std::string> fields;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

// A refusal the interface acts on by its code and fields; its message is shown as it is.
inline Failure refuse(RefusalCode code, std::string message, std::vector<std::string> fields = {}) {
  return Failure{std::move(message), code, std::move(fields)};
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const { return std::get<1>(state_).message; }
  Failure failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

// The result of an operation that has no value of its own.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return failure_->message; }
  Failure failure() const { return *failure_; }

 private:
  std::optional<Failure> failure_;
};

}  // namespace quorin
