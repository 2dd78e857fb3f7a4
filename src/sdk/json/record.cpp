#include "sdk/json/record.h"

#include <cctype>

namespace sdk::json::detail {

Expected<Value> Parse(std::string_view body) {
  try {
    return Value::parse(body);
  } catch (const Value::exception& e) {
    return Error{ParseErrorText(e)};
  }
}

Error TypeError(const Value& value, std::string_view want) {
  return Error{"json: cannot decode " + std::string(value.type_name()) + " into " +
               std::string(want)};
}

Error FieldError(std::string_view key, const Error& inner) {
  return Error{"json: field \"" + std::string(key) + "\": " + inner.message};
}

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

Status ReadText(const Value& value, std::string& out, unsigned flags) {
  if (flags & kNumberText) {
    if (!value.is_number()) return TypeError(value, "a number");
    out = value.dump();
    return std::nullopt;
  }
  if (!value.is_string()) return TypeError(value, "a text");
  out = value.get<std::string>();
  return std::nullopt;
}

Status ReadInteger(const Value& value, std::int64_t& out, std::int64_t min, std::int64_t max) {
  bool fits = false;
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    fits = n <= static_cast<std::uint64_t>(max);
    out = static_cast<std::int64_t>(n);
  } else if (value.is_number_integer()) {
    out = value.get<std::int64_t>();
    fits = out >= min && out <= max;
  }
  return fits ? Status() : TypeError(value, "an integer");
}

// A number text that does not read as a number is written as a text instead.
OrderedValue NumberTextValue(const std::string& text) {
  OrderedValue number = OrderedValue::parse(text, nullptr, false);
  return number.is_number() ? number : OrderedValue(text);
}

}  // namespace sdk::json::detail
