#include "sdk/json/record.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "sdk/text/text.h"

namespace sdk::json::detail {

static_assert(kPadding == simdjson::SIMDJSON_PADDING);

namespace {

const FieldEntry* FindField(const Frame& record, std::string_view key) {
  const FieldEntry* end = record.fields + record.fieldCount;
  for (const FieldEntry* f = record.fields; f != end; ++f) {
    if (f->key == key) return f;
  }
  for (const FieldEntry* f = record.fields; f != end; ++f) {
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

// Values go straight into the target as they are read. After the first wrong type nothing
// more is written, but reading goes on to the end: a body that is not JSON at all is reported
// as such, whatever came before.
class Reader {
 public:
  explicit Reader(Slot root) : root_(root), frames_(1) {}

  void Value(const Token& token);
  void Key(std::string_view key);
  void Close();
  const Status& Error() const { return error_; }

 private:
  void fail(sdk::Error err);

  Slot root_;
  // The objects and arrays being read, outermost first, are the first depth_ frames; the ones
  // past them are kept to be filled again, so that a value costs no frame of its own. There is
  // always one past them, for the next value to open.
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  std::size_t skipped_ = 0;  // depth inside a value being skipped
  bool failed_ = false;
  Status error_;
};

void Reader::Value(const Token& token) {
  if (failed_) return;
  if (skipped_ > 0) {
    skipped_ += token.Opens();
    return;
  }
  Frame& opened = frames_[depth_];  // what an object or an array fills
  if (token.Opens()) {
    // As a new frame has it: what the reading below does not set, Key and fail() may read.
    opened.kind = Frame::kRecord;
    opened.target = nullptr;
    opened.slot = {};
    opened.fields = nullptr;
    opened.fieldCount = 0;
    opened.field = {};
    opened.key.clear();
    opened.readEntry = nullptr;
    opened.drop = nullptr;
    opened.close = nullptr;
  }
  Frame* holder = depth_ > 0 ? &frames_[depth_ - 1] : nullptr;
  bool entry = holder != nullptr && holder->kind == Frame::kMap;
  const Slot& slot = holder != nullptr ? holder->slot : root_;
  if (!entry && slot.read == nullptr) {
    skipped_ = token.Opens();  // the value of an unknown key
    return;
  }
  // Made in place: moving a status costs more than reading most values.
  Status err = entry ? holder->readEntry(holder->target, holder->key, token, opened)
                     : slot.read(slot.target, slot.flags, token, opened);
  if (err) {
    fail(std::move(*err));
  } else if (token.Opens() && ++depth_ == frames_.size()) {
    frames_.emplace_back();  // moves the frames: no reference into them is held past here
  }
}

void Reader::Key(std::string_view key) {
  if (failed_ || skipped_ > 0) return;
  Frame& top = frames_[depth_ - 1];
  if (top.kind == Frame::kMap) {
    top.key = key;
    return;
  }
  const FieldEntry* field = FindField(top, key);
  if (field == nullptr) {
    top.slot = {};
    return;
  }
  top.slot = {field->read, field->member(top.target), field->flags};
  top.field = field->key;
}

void Reader::Close() {
  if (failed_) return;
  if (skipped_ > 0) {
    --skipped_;
    return;
  }
  Frame& closed = frames_[--depth_];
  if (closed.close != nullptr) closed.close(closed.target);
}

// The error names the fields it sits in, outermost first; the list element or map entry it
// sits in is left out.
void Reader::fail(sdk::Error err) {
  for (std::size_t i = depth_; i-- > 0;) {
    Frame& f = frames_[i];
    if (f.kind == Frame::kRecord) {
      err = FieldError(f.field, err);
    } else if (i + 1 < depth_) {
      f.drop(f.target, f.key);
    }
  }
  failed_ = true;
  error_ = std::move(err);
  depth_ = 0;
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

namespace ondemand = simdjson::ondemand;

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

// Walks every value of the text, those of unknown keys too (which the Reader skips), as the
// library checks numbers, literals and escapes only where they are read: a text that is not
// JSON anywhere is refused. Each value reaches the Reader once, in document order.
class Walker {
 public:
  explicit Walker(Reader& reader) : reader_(reader) {}

  template <class V>
  simdjson::error_code Walk(V& value, std::size_t depth);

 private:
  template <class V>
  simdjson::error_code number(V& value);

  Reader& reader_;
};

template <class V>
simdjson::error_code Walker::Walk(V& value, std::size_t depth) {
  ondemand::json_type type{};
  if (auto err = value.type().get(type)) return err;
  switch (type) {
    case ondemand::json_type::object: {
      if (depth == simdjson::DEFAULT_MAX_DEPTH) return simdjson::DEPTH_ERROR;
      ondemand::object object;
      if (auto err = value.get_object().get(object)) return err;
      reader_.Value(Token(Token::kObject));
      for (auto result : object) {
        ondemand::field field;
        if (auto err = std::move(result).get(field)) return err;
        std::string_view key;
        if (auto err = KeyOf(field, key)) return err;
        reader_.Key(key);
        if (auto err = Walk(field.value(), depth + 1)) return err;
      }
      reader_.Close();
      return simdjson::SUCCESS;
    }
    case ondemand::json_type::array: {
      if (depth == simdjson::DEFAULT_MAX_DEPTH) return simdjson::DEPTH_ERROR;
      ondemand::array array;
      if (auto err = value.get_array().get(array)) return err;
      reader_.Value(Token(Token::kArray));
      for (auto element : array) {
        ondemand::value inner;
        if (auto err = element.get(inner)) return err;
        if (auto err = Walk(inner, depth + 1)) return err;
      }
      reader_.Close();
      return simdjson::SUCCESS;
    }
    case ondemand::json_type::string: {
      Token token(Token::kText);
      if (auto err = TextOf(value, token.text)) return err;
      reader_.Value(token);
      return simdjson::SUCCESS;
    }
    case ondemand::json_type::boolean: {
      Token token(Token::kFlag);
      if (auto err = value.get_bool().get(token.flag)) return LiteralError(err, value);
      reader_.Value(token);
      return simdjson::SUCCESS;
    }
    case ondemand::json_type::null: {
      bool null = false;
      if (auto err = value.is_null().get(null)) return LiteralError(err, value);
      if (!null) return simdjson::N_ATOM_ERROR;
      reader_.Value(Token());
      return simdjson::SUCCESS;
    }
    case ondemand::json_type::number:
      return number(value);
  }
  return simdjson::TAPE_ERROR;
}

template <class V>
simdjson::error_code Walker::number(V& value) {
  Token token;
  ondemand::number number;
  auto err = value.get_number().get(number);
  if (err == simdjson::NUMBER_ERROR) {
    // An integer past 64 bits is no error but a double, as JSON has no limit on integers.
    token.kind = Token::kFloat;
    if (auto again = value.get_double().get(token.number)) return again;
  } else if (err) {
    return err;
  } else if (number.is_int64()) {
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
  reader_.Value(token);
  return simdjson::SUCCESS;
}

}  // namespace

Status Read(Source body, Slot root, bool& wellFormed) {
  std::string_view text = body.text;
  std::size_t room = body.room;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
  // The library reads up to kPadding bytes past the text: text with that room behind it is read
  // where it lies, other text from a padded copy.
  simdjson::padded_string copy;
  simdjson::padded_string_view padded(text.data(), text.size(), text.size() + room);
  if (room < kPadding) {
    copy = simdjson::padded_string(text);
    padded = copy;
  }
  Reader reader(root);
  ondemand::parser parser;
  ondemand::document document;
  simdjson::error_code err = parser.iterate(padded).get(document);
  if (err) {
    wellFormed = false;
    return SyntaxError(err, text, PlaceOf(err, text));
  }
  Walker walker(reader);
  err = walker.Walk(document, 0);
  // Past the last value the document has no current location.
  const char* at = nullptr;
  bool inside = !document.current_location().get(at);
  if (!err && inside) err = simdjson::TRAILING_CONTENT;
  if (err) {
    // A text cut short is reported where it ends, not where the library noticed.
    bool cut = err == simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
    std::size_t offset = inside && !cut ? at - padded.data() : text.size();
    wellFormed = false;
    return SyntaxError(err, text, std::min(offset, text.size()));
  }
  wellFormed = true;
  return reader.Error();
}

Error TypeError(const Token& token, std::string_view want) {
  return Error{"json: cannot decode " + std::string(TypeName(token)) + " into " +
               std::string(want)};
}

Status ReadText(const Token& token, std::string& out, unsigned flags) {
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
        return TypeError(token, "a number");
    }
    return std::nullopt;
  }
  if (token.kind != Token::kText) return TypeError(token, "a text");
  out.assign(token.text);
  return std::nullopt;
}

Status ReadInteger(const Token& token, std::int64_t& out, std::int64_t min, std::int64_t max) {
  bool fits = false;
  if (token.kind == Token::kUnsigned) {
    fits = token.natural <= static_cast<std::uint64_t>(max);
    out = static_cast<std::int64_t>(token.natural);
  } else if (token.kind == Token::kInteger) {
    out = token.integer;
    fits = out >= min && out <= max;
  }
  return fits ? Status() : TypeError(token, "an integer");
}

}  // namespace sdk::json::detail
