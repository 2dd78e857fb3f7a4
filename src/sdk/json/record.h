// Records exchanged with servers: plain structs, each with one field table that serves both
// directions. A record lists its JSON keys in the order they are written:
//
//   struct ConfigDetail {
//     std::string Name;
//     bool IsDefault = false;
//     static constexpr auto JSONFields() {
//       using sdk::json::Field;
//       return std::tuple{Field{"name", &ConfigDetail::Name, sdk::json::kOmitEmpty},
//                         Field{"is_default", &ConfigDetail::IsDefault}};
//     }
//   };
//
// Members may be texts, integers, flags, numbers, nested records, and std::vector,
// std::map<std::string, T> and std::optional of those. Decoding matches keys without regard to
// case (an exact match first), ignores unknown keys, leaves members of absent or null keys as
// they are (null empties an optional) and reports the first value of a wrong type. Encoding
// is compact, in table order, with "<", ">" and "&" escaped.
//
// Records name only their table: how a body is read (today through a document tree) is this
// header's business alone.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/error.h"
#include "sdk/json/json.h"

namespace sdk::json {

// Field flags.
inline constexpr unsigned kOmitEmpty = 1;   // not written when empty: "", 0, false, [], {}, none
inline constexpr unsigned kNumberText = 2;  // a text member holding a JSON number as written

template <class R, class M>
struct Field {
  std::string_view key;
  M R::*member;
  unsigned flags = 0;
};

template <class T>
concept Record = requires {
  T::JSONFields();
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class T>
struct IsMap<std::map<std::string, T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Objects keep their members in document order, as a stream would meet them.
using Value = nlohmann::ordered_json;
using OrderedValue = nlohmann::ordered_json;

Expected<Value> Parse(std::string_view body);
Error TypeError(const Value& value, std::string_view want);
Error FieldError(std::string_view key, const Error& inner);
bool EqualFold(std::string_view a, std::string_view b);
Status ReadText(const Value& value, std::string& out, unsigned flags);
Status ReadInteger(const Value& value, std::int64_t& out, std::int64_t min, std::int64_t max);
OrderedValue NumberTextValue(const std::string& text);

template <class T>
Status Read(const Value& value, T& out, unsigned flags);

template <Record R>
Status ReadMember(std::string_view key, const Value& value, R& out) {
  bool found = false;
  Status status;
  auto tryField = [&](const auto& field, bool exact) {
    if (found || !(exact ? field.key == key : EqualFold(field.key, key))) return;
    found = true;
    if (auto err = Read(value, out.*(field.member), field.flags)) {
      status = FieldError(field.key, *err);
    }
  };
  constexpr auto fields = R::JSONFields();
  std::apply([&](const auto&... f) { (tryField(f, true), ...); }, fields);
  std::apply([&](const auto&... f) { (tryField(f, false), ...); }, fields);
  return status;
}

template <class T>
Status Read(const Value& value, T& out, unsigned flags) {
  if (value.is_null()) {
    if constexpr (IsOptional<T>::value) out.reset();
    return std::nullopt;
  }
  if constexpr (std::is_same_v<T, std::string>) {
    return ReadText(value, out, flags);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return TypeError(value, "a flag");
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    std::int64_t n = 0;
    if (auto err = ReadInteger(value, n, std::numeric_limits<T>::min(),
                               static_cast<std::int64_t>(std::numeric_limits<T>::max()))) {
      return err;
    }
    out = static_cast<T>(n);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return TypeError(value, "a number");
    out = value.get<T>();
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type item{};
    if (auto err = Read(value, item, flags)) return err;
    out = std::move(item);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) return TypeError(value, "a list");
    out.clear();
    for (const Value& element : value) {
      typename T::value_type item{};
      if (auto err = Read(element, item, 0)) return err;
      out.push_back(std::move(item));
    }
  } else if constexpr (IsMap<T>::value) {
    if (!value.is_object()) return TypeError(value, "a map");
    for (const auto& [key, element] : value.items()) {
      typename T::mapped_type item{};
      if (auto err = Read(element, item, 0)) return err;
      out[key] = std::move(item);
    }
  } else {
    static_assert(Record<T>, "not a JSON value type");
    if (!value.is_object()) return TypeError(value, "a record");
    for (const auto& [key, element] : value.items()) {
      if (auto err = ReadMember(key, element, out)) return err;
    }
  }
  return std::nullopt;
}

template <class T>
bool IsEmpty(const T& value) {
  if constexpr (std::is_same_v<T, std::string> || IsVector<T>::value || IsMap<T>::value) {
    return value.empty();
  } else if constexpr (IsOptional<T>::value) {
    return !value.has_value();
  } else if constexpr (std::is_arithmetic_v<T>) {
    return value == T{};
  } else {
    return false;  // a nested record is never left out
  }
}

template <class T>
OrderedValue Write(const T& value, unsigned flags) {
  if constexpr (std::is_same_v<T, std::string>) {
    return flags & kNumberText ? NumberTextValue(value) : OrderedValue(value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return OrderedValue(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? Write(*value, flags) : OrderedValue(nullptr);
  } else if constexpr (IsVector<T>::value) {
    OrderedValue array = OrderedValue::array();
    for (const auto& item : value) array.push_back(Write(item, 0));
    return array;
  } else if constexpr (IsMap<T>::value) {
    OrderedValue object = OrderedValue::object();
    for (const auto& [key, item] : value) object[key] = Write(item, 0);
    return object;
  } else {
    static_assert(Record<T>, "not a JSON value type");
    OrderedValue object = OrderedValue::object();
    auto put = [&](const auto& field) {
      const auto& member = value.*(field.member);
      if ((field.flags & kOmitEmpty) && IsEmpty(member)) return;
      object[std::string(field.key)] = Write(member, field.flags);
    };
    std::apply([&](const auto&... f) { (put(f), ...); }, T::JSONFields());
    return object;
  }
}

}  // namespace detail

// Reads the JSON text `body` into `out`.
template <class T>
Status DecodeInto(std::string_view body, T& out) {
  auto parsed = detail::Parse(body);
  if (!parsed) return parsed.error();
  return detail::Read(*parsed, out, 0);
}

template <class T>
Expected<T> Decode(std::string_view body) {
  T out{};
  if (auto err = DecodeInto(body, out)) return *err;
  return out;
}

// Compact JSON text of `value`.
template <class T>
std::string Encode(const T& value) {
  return EncodeJSON(detail::Write(value, 0));
}

}  // namespace sdk::json
