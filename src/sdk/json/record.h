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

// A value where the reader stands in the text; what it is, only the reader knows.
struct Cursor;

// Reads the value at `at` into the member at `target`. Any error returned leaves the value read
// past, the rest of the text still to be checked by the caller.
using ReadFn = Status (*)(Cursor& at, void* target, unsigned flags);

// A record's field as the reader uses it.
struct FieldEntry {
  std::string_view key;
  unsigned flags;
  ReadFn read;
  void* (*member)(void* record);
};

// Reads the JSON text `body` into `target` with `root` (none: only checks it); `wellFormed`
// tells whether it was JSON.
Status Read(Source body, ReadFn root, void* target, bool& wellFormed);

// The reader's steps for one value at `at`. A null leaves the target as it is; `read` tells
// whether a value was read.
Status ReadText(Cursor& at, std::string& out, unsigned flags);
Status ReadFlag(Cursor& at, bool& out);
Status ReadInteger(Cursor& at, std::int64_t min, std::int64_t max, std::int64_t& out, bool& read);
Status ReadNumber(Cursor& at, double& out, bool& read);
// Reads a null, or nothing when the value is something else.
Status ReadNull(Cursor& at, bool& null);
// Reads the value at `at` as far as the library checks it before its contents: an object or
// an array up to its opening, a scalar whole (kept for the step that reads it).
Status ReadStart(Cursor& at);
// Whether the value at `at` is an object (or, with `array`, an array); nothing is read.
bool Opens(Cursor& at, bool array);
Status ReadRecord(Cursor& at, void* record, const FieldEntry* fields, std::size_t count);
// Empties the list with `clear` once the value turns out a list, then reads every element with
// `element`; `close`, when given, once the list has been read whole.
Status ReadList(Cursor& at, void* list, void (*clear)(void* list),
                Status (*element)(Cursor& at, void* list), void (*close)(void* list));
Status ReadMap(Cursor& at, void* map,
               Status (*entry)(Cursor& at, void* map, const std::string& key));

template <class T>
Status ReadValue(Cursor& at, void* target, unsigned flags);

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

// Whether the value at `at` opens the contents of a T: an array for a list, an object for a
// map or a record; never for the others.
template <class T>
bool OpensContentsOf(Cursor& at) {
  if constexpr (IsVector<T>::value) return Opens(at, true);
  if constexpr (IsMap<T>::value || Record<T>) return Opens(at, false);
  return false;
}

// Reads the value at `at` as a new T and gives it to `place` once read. A T whose contents
// follow is placed first and filled where it lies; when its contents turn out wrong, `drop`
// takes it out again.
template <class T, class Place, class Drop>
Status ReadNew(Cursor& at, unsigned flags, Place place, Drop drop) {
  if (OpensContentsOf<T>(at)) {
    Status err = ReadValue<T>(at, &place(T{}), flags);
    if (err) drop();
    return err;
  }
  T item{};
  if (auto err = ReadValue<T>(at, &item, flags)) return err;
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
void ClearList(void* list) {
  static_cast<L*>(list)->clear();
}

template <class L>
Status ReadElement(Cursor& at, void* list) {
  using T = typename L::value_type;
  L& elements = *static_cast<L*>(list);
  if constexpr (IsStream<L>::value) {
    if (elements.each && !elements.empty()) {
      // The element before (the one read last) is whole: once the next one starts well, it is
      // handed over, and the next is read into its place, made new by copying rather than by
      // building, so that its lists and texts keep their storage from one element to the next.
      if (auto err = ReadStart(at)) return err;
      static const T fresh{};
      elements.each(std::move(elements.back()));
      elements.back() = fresh;
      Status err = ReadValue<T>(at, &elements.back(), 0);
      if (err) elements.pop_back();
      return err;
    }
  }
  // Most lists are short (broker ids, members): room for four at the first element gives
  // them one allocation rather than one for each doubling.
  if (elements.capacity() == 0) elements.reserve(4);
  return ReadNew<T>(
      at, 0,
      [&elements](auto&& item) -> decltype(auto) { return elements.emplace_back(std::move(item)); },
      [&elements] { elements.pop_back(); });
}

template <class M>
Status ReadEntry(Cursor& at, void* map, const std::string& key) {
  M& entries = *static_cast<M*>(map);
  return ReadNew<typename M::mapped_type>(
      at, 0, [&](auto&& item) -> decltype(auto) { return entries[key] = std::move(item); },
      [&] { entries.erase(key); });
}

template <class T>
Status ReadValue(Cursor& at, void* target, unsigned flags) {
  T& out = *static_cast<T*>(target);
  if constexpr (std::is_same_v<T, std::string>) {
    return ReadText(at, out, flags);
  } else if constexpr (std::is_same_v<T, bool>) {
    return ReadFlag(at, out);
  } else if constexpr (std::is_integral_v<T>) {
    std::int64_t n = 0;
    bool read = false;
    Status err = ReadInteger(at, std::numeric_limits<T>::min(),
                             static_cast<std::int64_t>(std::numeric_limits<T>::max()), n, read);
    if (read) out = static_cast<T>(n);
    return err;
  } else if constexpr (std::is_floating_point_v<T>) {
    double n = 0;
    bool read = false;
    Status err = ReadNumber(at, n, read);
    if (read) out = static_cast<T>(n);
    return err;
  } else if constexpr (IsOptional<T>::value) {
    bool null = false;
    if (auto err = ReadNull(at, null)) return err;
    if (null) {
      out.reset();
      return std::nullopt;
    }
    using V = typename T::value_type;
    return ReadNew<V>(
        at, flags, [&out](V&& item) -> V& { return out.emplace(std::move(item)); }, [] {});
  } else if constexpr (IsVector<T>::value) {
    void (*close)(void*) = nullptr;
    if constexpr (IsStream<T>::value) close = &HandOverLast<T>;
    return ReadList(at, &out, &ClearList<T>, &ReadElement<T>, close);
  } else if constexpr (IsMap<T>::value) {
    return ReadMap(at, &out, &ReadEntry<T>);
  } else {
    static_assert(Record<T>, "not a JSON value type");
    return ReadRecord(at, &out, FieldTable<T>::entries.data(), FieldTable<T>::entries.size());
  }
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
  Status status = detail::Read(body, &detail::ReadValue<T>, &out, wellFormed);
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
