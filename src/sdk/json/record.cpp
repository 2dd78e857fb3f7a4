#include "sdk/json/record.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "sdk/text/text.h"

namespace sdk::json::detail {

static_assert(kPadding == simdjson::SIMDJSON_PADDING);

namespace ondemand = simdjson::ondemand;

// A scalar as read from the text; an object or an array is only named, its contents unread.
struct Token {
  enum Kind : unsigned char { kNull, kFlag, kInteger, kUnsigned, kFloat, kText, kObject, kArray };

  Kind kind = kNull;
  bool flag = false;
  std::int64_t integer = 0;
  std::uint64_t natural = 0;
  double number = 0;
  std::string_view text;

  bool Opens() const { return kind == kObject || kind == kArray; }
};

// A value of the text: the root, which the library reads as a document, or one inside it. A
// text found not to be JSON is reported through `broken`; reading then stops at once. A scalar
// may have been read ahead into `token`.
struct Cursor {
  ondemand::document* document = nullptr;
  ondemand::value value;
  std::size_t depth = 0;
  simdjson::error_code* broken = nullptr;
  bool read = false;
  Token token;
};

namespace {

const FieldEntry* FindField(const FieldEntry* fields, std::size_t count, std::string_view key) {
  const FieldEntry* end = fields + count;
  for (const FieldEntry* f = fields; f != end; ++f) {
    if (f->key == key) return f;
  }
  for (const FieldEntry* f = fields; f != end; ++f) {
    if (text::EqualFold(f->key, key)) return f;
  }
  return nullptr;
}

Error FieldError(std::string_view key, const Error& inner) {
  return Error{"json: field \"" + std::string(key) + "\": " + inner.message};
}

std::string_view TypeName(const Token& token) {
  switch (token.kind) {
    case Token::kNull:
      return "null";
    case Token::kFlag:
      return "boolean";
    case Token::kText:
      return "string";
    case Token::kObject:
      return "object";
    case Token::kArray:
      return "array";
    default:
      return "number";
  }
}

Error TypeError(const Token& token, std::string_view want) {
  return Error{"json: cannot decode " + std::string(TypeName(token)) + " into " +
               std::string(want)};
}

// simdjson reports some errors without a place: those found before the walk begins, in the
// pass over the whole text. The first byte they can stand for is looked up here.
std::size_t PlaceOf(simdjson::error_code code, std::string_view body) {
  if (code == simdjson::UTF8_ERROR) return UTF8Prefix(body);
  if (code != simdjson::UNESCAPED_CHARS) return body.size();
  bool quoted = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    auto c = static_cast<unsigned char>(body[i]);
    if (quoted && c < 0x20) return i;
    if (quoted && c == '\\') {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    }
  }
  return body.size();
}

Error SyntaxError(simdjson::error_code code, std::string_view body, std::size_t offset) {
  std::string_view before = body.substr(0, offset);
  std::size_t line = std::count(before.begin(), before.end(), '\n') + 1;
  std::size_t lineStart = before.rfind('\n');
  std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return Error{fmt::format("parse error at line {}, column {}: {}", line, column,
                           simdjson::error_message(code))};
}

// The library takes a word that only starts like true, false or null for a value of another
// type; it is a misspelt literal.
template <class V>
simdjson::error_code LiteralError(simdjson::error_code err, V& value) {
  if (err != simdjson::INCORRECT_TYPE) return err;
  simdjson::simdjson_result<std::string_view> token = value.raw_json_token();  // of either kind
  std::string_view raw;
  if (std::move(token).get(raw) || raw.empty()) return err;
  return raw[0] == 't'   ? simdjson::T_ATOM_ERROR
         : raw[0] == 'f' ? simdjson::F_ATOM_ERROR
                         : simdjson::N_ATOM_ERROR;
}

// Most keys and texts hold no backslash: those are read where they lie in the body instead of
// being copied out by the library. Their bytes were checked in the library's first pass (valid
// UTF-8, no control characters), and with no escape there is nothing else to check.
simdjson::error_code KeyOf(ondemand::field& field, std::string_view& key) {
  const char* start = field.key().raw();  // just past the opening quote
  // Back from the value over the colon to the closing quote: only spaces can stand between.
  const char* end = field.value().raw_json_token().data();
  while (*--end != ':') {
  }
  while (*--end != '"') {
  }
  key = {start, static_cast<std::size_t>(end - start)};
  if (key.find('\\') == std::string_view::npos) return simdjson::SUCCESS;
  return field.unescaped_key().get(key);
}

template <class V>
simdjson::error_code TextOf(V& value, std::string_view& text) {
  // The quoted text and any spaces after it (a value gives it as it is, a document as a result).
  simdjson::simdjson_result<std::string_view> raw = value.raw_json_token();
  std::string_view token;
  if (auto err = std::move(raw).get(token)) return err;
  std::string_view inside = token.substr(1, token.rfind('"') - 1);
  if (inside.find('\\') != std::string_view::npos) return value.get_string().get(text);
  text = inside;
  return value.get_raw_json_string().error();
}

template <class V>
simdjson::error_code Number(V& value, Token& token) {
  ondemand::number number;
  auto err = value.get_number().get(number);
  if (err == simdjson::NUMBER_ERROR) {
    // An integer past 64 bits is no error but a double, as JSON has no limit on integers.
    token.kind = Token::kFloat;
    return value.get_double().get(token.number);
  }
  if (err) return err;
  if (number.is_int64()) {
    token.kind = Token::kInteger;
    token.integer = number.get_int64();
  } else if (number.is_uint64()) {
    token.kind = Token::kUnsigned;
    token.natural = number.get_uint64();
  } else {
    // The library's value is 0 for a fraction with many digits before its point: the text it
    // checked is read again. One too small for a double is zero, as the library has it.
    simdjson::simdjson_result<std::string_view> raw = value.raw_json_token();
    std::string_view text;
    if (std::move(raw).get(text)) return simdjson::NUMBER_ERROR;
    text = text.substr(0, text.find_last_not_of(" \t\n\r") + 1);
    token.kind = Token::kFloat;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), token.number);
    if (ec == std::errc::result_out_of_range) {
      token.number = text.starts_with('-') ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != text.data() + text.size()) {
      return simdjson::NUMBER_ERROR;
    }
  }
  return simdjson::SUCCESS;
}

// Reads the value at `value` if it is a scalar, as the library checks numbers, literals and
// escapes only where they are read.
template <class V>
simdjson::error_code Scalar(V& value, Token& token) {
  ondemand::json_type type{};
  if (auto err = value.type().get(type)) return err;
  switch (type) {
    case ondemand::json_type::object:
      token.kind = Token::kObject;
      return simdjson::SUCCESS;
    case ondemand::json_type::array:
      token.kind = Token::kArray;
      return simdjson::SUCCESS;
    case ondemand::json_type::string:
      token.kind = Token::kText;
      return TextOf(value, token.text);
    case ondemand::json_type::boolean:
      token.kind = Token::kFlag;
      if constexpr (std::is_same_v<V, ondemand::document>) {
        // The library takes "false" with any bytes after it, up to the next space or
        // punctuation, for a whole text of false.
        std::string_view raw;
        if (!value.raw_json_token().get(raw)) {
          std::string_view word = raw.substr(0, raw.find_first_of(" \t\n\r[]{},:\""));
          if (word != "true" && word != "false") {
            return word.starts_with('t') ? simdjson::T_ATOM_ERROR : simdjson::F_ATOM_ERROR;
          }
        }
      }
      if (auto err = value.get_bool().get(token.flag)) return LiteralError(err, value);
      return simdjson::SUCCESS;
    case ondemand::json_type::null: {
      bool null = false;
      if (auto err = value.is_null().get(null)) return LiteralError(err, value);
      return null ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
    }
    case ondemand::json_type::number:
      return Number(value, token);
  }
  return simdjson::TAPE_ERROR;
}

// Reads every value under `value` and keeps none: the values of unknown keys, and all that
// follows a value of the wrong type, are checked too, so that a text that is not JSON
// anywhere is refused.
template <class V>
simdjson::error_code Skip(V& value, std::size_t depth) {
  Token token;
  if (auto err = Scalar(value, token)) return err;
  if (token.kind == Token::kObject) {
    if (depth == simdjson::DEFAULT_MAX_DEPTH) return simdjson::DEPTH_ERROR;
    ondemand::object object;
    if (auto err = value.get_object().get(object)) return err;
    for (auto result : object) {
      ondemand::field field;
      if (auto err = std::move(result).get(field)) return err;
      std::string_view key;
      if (auto err = KeyOf(field, key)) return err;
      if (auto err = Skip(field.value(), depth + 1)) return err;
    }
  } else if (token.kind == Token::kArray) {
    if (depth == simdjson::DEFAULT_MAX_DEPTH) return simdjson::DEPTH_ERROR;
    ondemand::array array;
    if (auto err = value.get_array().get(array)) return err;
    for (auto element : array) {
      ondemand::value inner;
      if (auto err = element.get(inner)) return err;
      if (auto err = Skip(inner, depth + 1)) return err;
    }
  }
  return simdjson::SUCCESS;
}

// A value inside the one at `outer`.
Cursor Within(const Cursor& outer, ondemand::value value) {
  Cursor inner;
  inner.value = value;
  inner.depth = outer.depth + 1;
  inner.broken = outer.broken;
  return inner;
}

template <class F>
decltype(auto) On(Cursor& at, F&& step) {
  if (at.document != nullptr) return step(*at.document);
  return step(at.value);
}

// The status of a text found not to be JSON: what the caller returns, unread.
Status Broken(Cursor& at, simdjson::error_code err) {
  *at.broken = err;
  return Error{};
}

// The value at `at` as a token: a scalar is read, an object or an array only named.
Status Peek(Cursor& at, Token& token) {
  if (at.read) {
    token = at.token;
    return std::nullopt;
  }
  if (auto err = On(at, [&token](auto& value) { return Scalar(value, token); })) {
    return Broken(at, err);
  }
  return std::nullopt;
}

// A value that is not what the member takes: its contents are checked, and it is reported.
Status Mismatch(Cursor& at, const Token& token, std::string_view want) {
  if (token.Opens()) {
    if (auto err = On(at, [&at](auto& value) { return Skip(value, at.depth); })) {
      return Broken(at, err);
    }
  }
  return TypeError(token, want);
}

// The value at `at` when it is null or opens contents of the kind `want` (left unread);
// anything else is checked and reported as not `name`.
Status Contents(Cursor& at, Token& token, Token::Kind want, std::string_view name) {
  if (auto err = Peek(at, token)) return err;
  if (token.kind == Token::kNull || token.kind == want) return std::nullopt;
  return Mismatch(at, token, name);
}

// Reads each field of the object at `value` with `read(key, inner)`. After the first error of
// a value, the fields that follow are only checked; that error is returned.
template <class V, class Read>
Status ReadObject(V& value, Cursor& at, Read read) {
  if (at.depth == simdjson::DEFAULT_MAX_DEPTH) return Broken(at, simdjson::DEPTH_ERROR);
  ondemand::object object;
  if (auto err = value.get_object().get(object)) return Broken(at, err);
  Status failed;
  for (auto result : object) {
    ondemand::field field;
    if (auto err = std::move(result).get(field)) return Broken(at, err);
    std::string_view key;
    if (auto err = KeyOf(field, key)) return Broken(at, err);
    Cursor inner = Within(at, field.value());
    if (failed) {
      if (auto err = Skip(inner.value, inner.depth)) return Broken(at, err);
    } else if (Status err = read(key, inner)) {
      if (*at.broken) return err;
      failed = std::move(err);
    }
  }
  return failed;
}

template <class V>
Status ReadFields(V& value, Cursor& at, void* record, const FieldEntry* fields, std::size_t count) {
  return ReadObject(value, at, [&](std::string_view key, Cursor& inner) -> Status {
    const FieldEntry* entry = FindField(fields, count, key);
    if (entry == nullptr) {
      if (auto err = Skip(inner.value, inner.depth)) return Broken(at, err);
      return std::nullopt;
    }
    Status err = entry->read(inner, entry->member(record), entry->flags);
    if (err && !*at.broken) return FieldError(entry->key, *err);
    return err;
  });
}

template <class V>
Status ReadElements(V& value, Cursor& at, void* list, Status (*element)(Cursor&, void*),
                    void (*close)(void*)) {
  if (at.depth == simdjson::DEFAULT_MAX_DEPTH) return Broken(at, simdjson::DEPTH_ERROR);
  ondemand::array array;
  if (auto err = value.get_array().get(array)) return Broken(at, err);
  Status failed;
  for (auto result : array) {
    Cursor inner = Within(at, {});
    if (auto err = result.get(inner.value)) return Broken(at, err);
    if (failed) {
      if (auto err = Skip(inner.value, inner.depth)) return Broken(at, err);
    } else if (Status err = element(inner, list)) {
      if (*at.broken) return err;
      failed = std::move(err);
    }
  }
  if (failed) return failed;
  if (close != nullptr) close(list);
  return std::nullopt;
}

template <class V>
Status ReadEntries(V& value, Cursor& at, void* map,
                   Status (*entry)(Cursor&, void*, const std::string&)) {
  std::string key;
  return ReadObject(value, at, [&](std::string_view name, Cursor& inner) {
    key.assign(name);
    return entry(inner, map, key);
  });
}

}  // namespace

Status Read(Source body, ReadFn root, void* target, bool& wellFormed) {
  std::string_view text = body.text;
  std::size_t room = body.room;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
  // The spaces after the last value mean nothing, and the library refuses a whole text of true
  // or false with three or more of them: it is given the text without them. Places are still
  // told in the whole text.
  std::size_t end = text.find_last_not_of(" \t\n\r") + 1;  // 0 when all spaces
  // The library reads up to kPadding bytes past the text: text with that room behind it is read
  // where it lies, other text from a padded copy.
  simdjson::padded_string copy;
  simdjson::padded_string_view padded(text.data(), end, text.size() + room);
  if (text.size() - end + room < kPadding) {
    copy = simdjson::padded_string(text.substr(0, end));
    padded = copy;
  }
  ondemand::parser parser;
  ondemand::document document;
  simdjson::error_code err = parser.iterate(padded).get(document);
  if (err) {
    wellFormed = false;
    return SyntaxError(err, text, PlaceOf(err, text));
  }
  Cursor at;
  at.document = &document;
  at.broken = &err;
  Status status;
  if (root != nullptr) {
    status = root(at, target, 0);
  } else {
    err = Skip(document, 0);
  }
  // Past the last value the document has no current location.
  const char* place = nullptr;
  bool inside = !document.current_location().get(place);
  if (!err && inside) err = simdjson::TRAILING_CONTENT;
  if (err) {
    // A text cut short is reported where it ends, not where the library noticed.
    bool cut = err == simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
    std::size_t offset = inside && !cut ? place - padded.data() : text.size();
    wellFormed = false;
    return SyntaxError(err, text, std::min(offset, text.size()));
  }
  wellFormed = true;
  return status;
}

Status ReadText(Cursor& at, std::string& out, unsigned flags) {
  Token token;
  if (auto err = Peek(at, token)) return err;
  if (token.kind == Token::kNull) return std::nullopt;
  if (flags & kNumberText) {
    switch (token.kind) {
      case Token::kInteger:
        out = std::to_string(token.integer);
        break;
      case Token::kUnsigned:
        out = std::to_string(token.natural);
        break;
      case Token::kFloat:
        out = nlohmann::json(token.number).dump();
        break;
      default:
        return Mismatch(at, token, "a number");
    }
    return std::nullopt;
  }
  if (token.kind != Token::kText) return Mismatch(at, token, "a text");
  out.assign(token.text);
  return std::nullopt;
}

Status ReadFlag(Cursor& at, bool& out) {
  Token token;
  if (auto err = Peek(at, token)) return err;
  if (token.kind == Token::kNull) return std::nullopt;
  if (token.kind != Token::kFlag) return Mismatch(at, token, "a flag");
  out = token.flag;
  return std::nullopt;
}

Status ReadInteger(Cursor& at, std::int64_t min, std::int64_t max, std::int64_t& out, bool& read) {
  // Most integers are plain ones of 64 bits, which the library reads on their own much faster
  // than any number; it reads nothing when the value is something else.
  std::int64_t n = 0;
  if (at.document == nullptr && !at.read && !at.value.get_int64().get(n)) {
    read = n >= min && n <= max;
    if (read) {
      out = n;
      return std::nullopt;
    }
    Token number;
    number.kind = Token::kInteger;
    return TypeError(number, "an integer");
  }
  Token token;
  if (auto err = Peek(at, token)) return err;
  if (token.kind == Token::kNull) return std::nullopt;
  if (token.kind == Token::kUnsigned) {
    read = token.natural <= static_cast<std::uint64_t>(max);
    out = static_cast<std::int64_t>(token.natural);
  } else if (token.kind == Token::kInteger) {
    read = token.integer >= min && token.integer <= max;
    out = token.integer;
  }
  return read ? Status() : Mismatch(at, token, "an integer");
}

Status ReadNumber(Cursor& at, double& out, bool& read) {
  Token token;
  if (auto err = Peek(at, token)) return err;
  read = true;
  if (token.kind == Token::kInteger) {
    out = static_cast<double>(token.integer);
  } else if (token.kind == Token::kUnsigned) {
    out = static_cast<double>(token.natural);
  } else if (token.kind == Token::kFloat) {
    out = token.number;
  } else {
    read = false;
    if (token.kind != Token::kNull) return Mismatch(at, token, "a number");
  }
  return std::nullopt;
}

Status ReadNull(Cursor& at, bool& null) {
  if (at.read) {
    null = at.token.kind == Token::kNull;
    return std::nullopt;
  }
  ondemand::json_type type{};
  if (auto err = On(at, [&type](auto& value) { return value.type().get(type); })) {
    return Broken(at, err);
  }
  null = type == ondemand::json_type::null;
  Token token;
  return null ? Peek(at, token) : std::nullopt;
}

bool Opens(Cursor& at, bool array) {
  if (at.read) return false;
  ondemand::json_type type{};
  if (On(at, [&type](auto& value) { return value.type().get(type); })) return false;
  return type == (array ? ondemand::json_type::array : ondemand::json_type::object);
}

Status ReadStart(Cursor& at) {
  if (auto err = Peek(at, at.token)) return err;
  if (!at.token.Opens()) {
    at.read = true;
  } else if (at.depth == simdjson::DEFAULT_MAX_DEPTH) {
    return Broken(at, simdjson::DEPTH_ERROR);
  }
  return std::nullopt;
}

Status ReadRecord(Cursor& at, void* record, const FieldEntry* fields, std::size_t count) {
  Token token;
  if (auto err = Contents(at, token, Token::kObject, "a record")) return err;
  if (token.kind == Token::kNull) return std::nullopt;
  return On(at, [&](auto& value) { return ReadFields(value, at, record, fields, count); });
}

Status ReadList(Cursor& at, void* list, void (*clear)(void* list),
                Status (*element)(Cursor& at, void* list), void (*close)(void* list)) {
  Token token;
  if (auto err = Contents(at, token, Token::kArray, "a list")) return err;
  if (token.kind == Token::kNull) return std::nullopt;
  clear(list);
  return On(at, [&](auto& value) { return ReadElements(value, at, list, element, close); });
}

Status ReadMap(Cursor& at, void* map,
               Status (*entry)(Cursor& at, void* map, const std::string& key)) {
  Token token;
  if (auto err = Contents(at, token, Token::kObject, "a map")) return err;
  if (token.kind == Token::kNull) return std::nullopt;
  return On(at, [&](auto& value) { return ReadEntries(value, at, map, entry); });
}

}  // namespace sdk::json::detail
