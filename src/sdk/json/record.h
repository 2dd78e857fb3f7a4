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
// std::map<std::string, T> and std::optional of those. Decoding reads the body as a stream
// straight into the members, with no document in between: keys match without regard to case
// (an exact match first), unknown keys and everything under them are skipped, absent or null
// keys leave members as they are (null empties an optional), and the first value of a wrong
// type is reported. Keys are read in document order: of a key given twice, the later value is
// read over the earlier. A body that is not JSON leaves the target as it was; after a wrong
// type, what was read before it stays, but not the list element or map entry it sits in.
// Encoding is compact, in table order, with "<", ">" and "&" escaped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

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

// A list member that can hand its elements over one by one as they are read instead of
// keeping them, so that a list of many thousand elements is never held whole: with `each` set,
// decoding passes every element to it and keeps none; without, it is a plain vector. When
// decoding fails, the elements handed over so far were read from what turned out a bad body.
template <class T>
struct Stream : std::vector<T> {
  std::function<void(T&&)> each;
};

// Bytes the JSON parser may read past the end of a text.
inline constexpr std::size_t kPadding = 64;

// A JSON text to decode, and how many bytes past its end belong to its buffer: a text in a
// string with kPadding bytes to spare behind it is read where it lies, any other is copied.
struct Source {
  Source(std::string_view t) : text(t) {}
  Source(const char* t) : text(t) {}
  Source(const std::string& t) : text(t), room(t.capacity() - t.size()) {}

  std::string_view text;
  std::size_t room = 0;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsVector<Stream<T>> : std::true_type {};
template <class T>
struct IsStream : std::false_type {};
template <class T>
struct IsStream<Stream<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class T>
struct IsMap<std::map<std::string, T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// One value as the reader meets it: a scalar, or the start of an object or an array whose
// contents follow.
struct Token {
  enum Kind : unsigned char { kNull, kFlag, kInteger, kUnsigned, kFloat, kText, kObject, kArray };
  explicit Token(Kind k = kNull) : kind(k) {}

  Kind kind;
  bool flag = false;
  std::int64_t integer = 0;
  std::uint64_t natural = 0;
  double number = 0;
  std::string_view text;

  bool Opens() const { return kind == kObject || kind == kArray; }
};

struct Frame;

// Reads `token` into the member at `target`. When the token opens an object or an array that
// the member takes, fills `frame` with where its contents go.
using ReadFn = Status (*)(void* target, unsigned flags, const Token& token, Frame& frame);

// A record's field as the reader uses it.
struct FieldEntry {
  std::string_view key;
  unsigned flags;
  ReadFn read;
  void* (*member)(void* record);
};

// Where the next value goes; no `read` skips it.
struct Slot {
  ReadFn read = nullptr;
  void* target = nullptr;
  unsigned flags = 0;
};

// An object or an array being read into a record, a list or a map.
struct Frame {
  enum Kind : unsigned char { kRecord, kList, kMap };
  Kind kind = kRecord;
  void* target = nullptr;
  Slot slot;  // a record: the member of the last key; a list: every element
  // A record: its fields, and the key of the one being read, for error texts.
  const FieldEntry* fields = nullptr;
  std::size_t fieldCount = 0;
  std::string_view field;
  // A map: the last key, and how an entry is read.
  std::string key;
  Status (*readEntry)(void* map, const std::string& key, const Token& token,
                      Frame& frame) = nullptr;
  // A list or a map: leaves out the element being read when it turns out wrong.
  void (*drop)(void* target, const std::string& key) = nullptr;
  // Called when the object or array ends.
  void (*close)(void* target) = nullptr;
};

// Reads the JSON text `body` into the value of `root`; `wellFormed` tells whether it was JSON.
Status Read(Source body, Slot root, bool& wellFormed);

Error TypeError(const Token& token, std::string_view want);
Status ReadText(const Token& token, std::string& out, unsigned flags);
Status ReadInteger(const Token& token, std::int64_t& out, std::int64_t min, std::int64_t max);

template <class T>
Status ReadValue(void* target, unsigned flags, const Token& token, Frame& frame);

template <class F>
struct MemberOf;
template <class R, class M>
struct MemberOf<Field<R, M>> {
  using type = M;
};

// The field table of a record in the form the reader walks.
template <Record R>
struct FieldTable {
  static constexpr auto fields = R::JSONFields();
  using Fields = std::remove_cv_t<decltype(fields)>;

  template <std::size_t I>
  static void* Member(void* record) {
    return &(static_cast<R*>(record)->*(std::get<I>(fields).member));
  }

  template <std::size_t... I>
  static constexpr auto Make(std::index_sequence<I...>) {
    return std::array<FieldEntry, sizeof...(I)>{FieldEntry{
        std::get<I>(fields).key, std::get<I>(fields).flags,
        &ReadValue<typename MemberOf<std::tuple_element_t<I, Fields>>::type>, &Member<I>}...};
  }

  static constexpr auto entries = Make(std::make_index_sequence<std::tuple_size_v<Fields>>());
};

// The token that opens the contents of a T: an array for a list, an object for a map or a
// record; none for the others.
template <class T>
constexpr Token::Kind OpenedBy() {
  if constexpr (IsVector<T>::value) return Token::kArray;
  if constexpr (IsMap<T>::value || Record<T>) return Token::kObject;
  return Token::kNull;
}

// Reads `token` as a new value and gives it to `place` once read. A value whose contents
// follow is placed first and filled as they arrive.
template <class T, class Place>
Status ReadNew(const Token& token, unsigned flags, Frame& frame, Place place) {
  if constexpr (OpenedBy<T>() != Token::kNull) {
    if (token.kind == OpenedBy<T>()) return ReadValue<T>(&place(T{}), flags, token, frame);
  }
  T item{};
  if (auto err = ReadValue<T>(&item, flags, token, frame)) return err;
  place(std::move(item));
  return std::nullopt;
}

// At the end of a stream, the last element is whole: handed over, and the stream keeps none.
template <class L>
void HandOverLast(void* list) {
  L& stream = *static_cast<L*>(list);
  if (stream.each && !stream.empty()) {
    stream.each(std::move(stream.back()));
    stream.clear();
  }
}

template <class L>
Status ReadElement(void* list, unsigned, const Token& token, Frame& frame) {
  using T = typename L::value_type;
  L& elements = *static_cast<L*>(list);
  if constexpr (IsStream<L>::value) {
    if (elements.each && !elements.empty()) {
      // The element before (the one read last) is whole: it is handed over, and the next is
      // read into its place, made new by copying rather than by building, so that its lists
      // and texts keep their storage from one element to the next.
      static const T fresh{};
      elements.each(std::move(elements.back()));
      elements.back() = fresh;
      Status err = ReadValue<T>(&elements.back(), 0, token, frame);
      if (err) elements.pop_back();
      return err;
    }
  }
  // Most lists are short (broker ids, members): room for four at the first element gives
  // them one allocation rather than one for each doubling.
  if (elements.capacity() == 0) elements.reserve(4);
  return ReadNew<T>(token, 0, frame, [&elements](auto&& item) -> decltype(auto) {
    return elements.emplace_back(std::move(item));
  });
}

template <class M>
Status ReadEntry(void* map, const std::string& key, const Token& token, Frame& frame) {
  return ReadNew<typename M::mapped_type>(token, 0, frame, [&](auto&& item) -> decltype(auto) {
    return (*static_cast<M*>(map))[key] = std::move(item);
  });
}

template <class L>
void DropElement(void* list, const std::string&) {
  static_cast<L*>(list)->pop_back();
}

template <class M>
void DropEntry(void* map, const std::string& key) {
  static_cast<M*>(map)->erase(key);
}

template <class T>
Status ReadValue(void* target, unsigned flags, const Token& token, Frame& frame) {
  T& out = *static_cast<T*>(target);
  if (token.kind == Token::kNull) {
    if constexpr (IsOptional<T>::value) out.reset();
    return std::nullopt;
  }
  if constexpr (std::is_same_v<T, std::string>) {
    return ReadText(token, out, flags);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (token.kind != Token::kFlag) return TypeError(token, "a flag");
    out = token.flag;
  } else if constexpr (std::is_integral_v<T>) {
    std::int64_t n = 0;
    if (auto err = ReadInteger(token, n, std::numeric_limits<T>::min(),
                               static_cast<std::int64_t>(std::numeric_limits<T>::max()))) {
      return err;
    }
    out = static_cast<T>(n);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (token.kind == Token::kInteger) {
      out = static_cast<T>(token.integer);
    } else if (token.kind == Token::kUnsigned) {
      out = static_cast<T>(token.natural);
    } else if (token.kind == Token::kFloat) {
      out = static_cast<T>(token.number);
    } else {
      return TypeError(token, "a number");
    }
  } else if constexpr (IsOptional<T>::value) {
    using V = typename T::value_type;
    return ReadNew<V>(token, flags, frame,
                      [&out](V&& item) -> V& { return out.emplace(std::move(item)); });
  } else if constexpr (IsVector<T>::value) {
    if (token.kind != Token::kArray) return TypeError(token, "a list");
    out.clear();
    frame.kind = Frame::kList;
    frame.target = &out;
    frame.slot = {&ReadElement<T>, &out, 0};
    frame.drop = &DropElement<T>;
    if constexpr (IsStream<T>::value) frame.close = &HandOverLast<T>;
  } else if constexpr (IsMap<T>::value) {
    if (token.kind != Token::kObject) return TypeError(token, "a map");
    frame.kind = Frame::kMap;
    frame.target = &out;
    frame.readEntry = &ReadEntry<T>;
    frame.drop = &DropEntry<T>;
  } else {
    static_assert(Record<T>, "not a JSON value type");
    if (token.kind != Token::kObject) return TypeError(token, "a record");
    frame.kind = Frame::kRecord;
    frame.target = &out;
    frame.fields = FieldTable<T>::entries.data();
    frame.fieldCount = FieldTable<T>::entries.size();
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
void Write(std::string& out, const T& value, unsigned flags) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (flags & kNumberText) return AppendNumberText(out, value);
    AppendString(out, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    AppendDouble(out, value);
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      Write(out, *value, flags);
    } else {
      out += "null";
    }
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ',';
      Write(out, value[i], 0);
    }
    out += ']';
  } else if constexpr (IsMap<T>::value) {
    out += '{';
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it != value.begin()) out += ',';
      AppendString(out, it->first);
      out += ':';
      Write(out, it->second, 0);
    }
    out += '}';
  } else {
    static_assert(Record<T>, "not a JSON value type");
    out += '{';
    bool first = true;
    auto put = [&](const auto& field) {
      const auto& member = value.*(field.member);
      if ((field.flags & kOmitEmpty) && IsEmpty(member)) return;
      if (!first) out += ',';
      first = false;
      AppendString(out, field.key);
      out += ':';
      Write(out, member, field.flags);
    };
    std::apply([&](const auto&... f) { (put(f), ...); }, T::JSONFields());
    out += '}';
  }
}

}  // namespace detail

// Reads the JSON text `body` into `out`.
template <class T>
Status DecodeInto(Source body, T& out) {
  T before = out;
  bool wellFormed = true;
  Status status = detail::Read(body, {&detail::ReadValue<T>, &out, 0}, wellFormed);
  if (!wellFormed) out = std::move(before);  // what is not JSON at all changes nothing
  return status;
}

template <class T>
Expected<T> Decode(Source body) {
  T out{};
  if (auto err = DecodeInto(body, out)) return *err;
  return out;
}

// Compact JSON text of `value`.
template <class T>
std::string Encode(const T& value) {
  std::string out;
  detail::Write(out, value, 0);
  return out;
}

}  // namespace sdk::json
