// Errors travel as values between modules; nothing is thrown across a module boundary.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace sdk {

struct Error {
  std::string message;
  // The code of a server's refusal: the "error_code" of its error body ("40100"), else the
  // HTTP status of a failure response without one ("502"). Empty for other failures.
  std::string code = {};
  bool fromErrorBody = false;  // `code` is that of an error body
};

// Outcome of an operation that yields nothing: empty on success.
using Status = std::optional<Error>;

// A value or the error that prevented it.
template <class T>
class Expected {
 public:
  Expected(T value) : v_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Expected(Error error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace sdk
