#include "sdk/json/record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace sdk::json::detail {
namespace {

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

const FieldEntry* FindField(const Frame& record, std::string_view key) {
  const FieldEntry* end = record.fields + record.fieldCount;
  for (const FieldEntry* f = record.fields; f != end; ++f) {
    if (f->key == key) return f;
  }
  for (const FieldEntry* f = record.fields; f != end; ++f) {
    if (EqualFold(f->key, key)) return f;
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

// The bytes a JSON text holds as they are and that need no second look: printable ASCII but
// the quote and the backslash.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

// One pass over JSON text, without recursion, feeding a Reader. It accepts exactly what the
// library's parser accepts, or gives up (false) and leaves the text to it.
class Scanner {
 public:
  Scanner(std::string_view body, Reader& reader)
      : p_(body.data()), end_(body.data() + body.size()), reader_(reader) {}

  bool Run();

 private:
  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  // Passes the bytes kPlain has: eight at a time while eight are left, then one at a time.
  void skipPlain() {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    const char* p = p_;
    while (end_ - p >= 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, 8);
      // The high bit of each byte below 0x20, or equal to '"' or '\\', or at or above 0x80.
      // Bytes past the first such byte may be marked too; the loop below decides those.
      std::uint64_t quote = w ^ (kOnes * '"');
      std::uint64_t backslash = w ^ (kOnes * '\\');
      std::uint64_t stop = ((w - kOnes * 0x20) & ~w) | ((quote - kOnes) & ~quote) |
                           ((backslash - kOnes) & ~backslash) | w;
      stop &= kOnes * 0x80;
      if (stop != 0) {
        if constexpr (std::endian::native == std::endian::little) p += std::countr_zero(stop) / 8;
        break;
      }
      p += 8;
    }
    while (p < end_ && kPlain[static_cast<unsigned char>(*p)]) ++p;
    p_ = p;
  }
  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word) {
      return false;
    }
    p_ += word.size();
    return true;
  }
  bool value();
  // A text of plain bytes only, the common one, is read here without a call; any other is
  // read again from its quote by anyString().
  bool string(std::string_view& out) {
    if (p_ != end_ && *p_ == '"') {
      const char* start = ++p_;
      skipPlain();
      if (p_ != end_ && *p_ == '"') {
        out = std::string_view(start, p_++ - start);
        return true;
      }
      p_ = start - 1;
    }
    return anyString(out);
  }
  bool anyString(std::string_view& out);
  bool escape();
  bool hex4(unsigned& out);
  bool number();
  bool integer();

  const char* p_;
  const char* end_;
  Reader& reader_;
  std::string unescaped_;   // a text with escapes, as read
  std::vector<char> open_;  // '{' or '[' of every object and array being read
};

bool Scanner::Run() {
  if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;  // byte order mark
  bool wantKey = false;
  for (;;) {
    skipSpace();
    if (wantKey) {
      std::string_view key;
      if (!string(key)) return false;
      reader_.Key(key);
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
    }
    if (p_ == end_) return false;
    if (*p_ == '{' || *p_ == '[') {
      char open = *p_++;
      reader_.Value(Token(open == '{' ? Token::kObject : Token::kArray));
      skipSpace();
      if (p_ < end_ && *p_ == (open == '{' ? '}' : ']')) {
        ++p_;
        reader_.Close();
      } else {
        open_.push_back(open);
        wantKey = open == '{';
        continue;
      }
    } else if (!value()) {
      return false;
    }
    // After a value: a comma, the end of what holds it, or the end of the text.
    for (;;) {
      skipSpace();
      if (open_.empty()) return p_ == end_;
      if (p_ == end_) return false;
      char open = open_.back();
      if (*p_ == ',') {
        ++p_;
        wantKey = open == '{';
        break;
      }
      if (*p_ != (open == '{' ? '}' : ']')) return false;
      ++p_;
      open_.pop_back();
      reader_.Close();
    }
  }
}

bool Scanner::value() {
  switch (*p_) {
    case '"': {
      Token token(Token::kText);
      if (!string(token.text)) return false;
      reader_.Value(token);
      return true;
    }
    case 't':
    case 'f': {
      Token token(Token::kFlag);
      token.flag = *p_ == 't';
      if (!literal(token.flag ? "true" : "false")) return false;
      reader_.Value(token);
      return true;
    }
    case 'n':
      if (!literal("null")) return false;
      reader_.Value(Token());
      return true;
    default:
      return number();
  }
}

// A text without escapes is handed over where it lies in the body.
bool Scanner::anyString(std::string_view& out) {
  if (p_ == end_ || *p_ != '"') return false;
  ++p_;
  bool escaped = false;
  for (;;) {
    const char* run = p_;
    bool ascii = true;
    for (;;) {
      skipPlain();
      if (p_ == end_ || *p_ == '"' || *p_ == '\\') break;
      if (static_cast<unsigned char>(*p_) < 0x20) return false;
      ascii = false;  // the run is checked as UTF-8 below
      ++p_;
    }
    if (p_ == end_ || (!ascii && !IsUTF8(std::string_view(run, p_ - run)))) return false;
    if (*p_ == '"' && !escaped) {
      out = std::string_view(run, p_++ - run);
      return true;
    }
    if (!escaped) unescaped_.clear();
    escaped = true;
    unescaped_.append(run, p_);
    if (*p_ == '"') {
      ++p_;
      out = unescaped_;
      return true;
    }
    ++p_;
    if (!escape()) return false;
  }
}

bool Scanner::escape() {
  if (p_ == end_) return false;
  switch (char c = *p_++) {
    case '"':
    case '\\':
    case '/':
      unescaped_ += c;
      return true;
    case 'b':
      unescaped_ += '\b';
      return true;
    case 'f':
      unescaped_ += '\f';
      return true;
    case 'n':
      unescaped_ += '\n';
      return true;
    case 'r':
      unescaped_ += '\r';
      return true;
    case 't':
      unescaped_ += '\t';
      return true;
    case 'u':
      break;
    default:
      return false;
  }
  unsigned code = 0;
  if (!hex4(code) || (code >= 0xdc00 && code <= 0xdfff)) return false;
  if (code >= 0xd800 && code <= 0xdbff) {  // the first half of a surrogate pair
    unsigned low = 0;
    if (!literal("\\u") || !hex4(low) || low < 0xdc00 || low > 0xdfff) return false;
    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
  }
  if (code < 0x80) {
    unescaped_ += static_cast<char>(code);
  } else if (code < 0x800) {
    unescaped_ += static_cast<char>(0xc0 | (code >> 6));
    unescaped_ += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    unescaped_ += static_cast<char>(0xe0 | (code >> 12));
    unescaped_ += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    unescaped_ += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    unescaped_ += static_cast<char>(0xf0 | (code >> 18));
    unescaped_ += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    unescaped_ += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    unescaped_ += static_cast<char>(0x80 | (code & 0x3f));
  }
  return true;
}

bool Scanner::hex4(unsigned& out) {
  if (end_ - p_ < 4) return false;
  auto [end, ec] = std::from_chars(p_, p_ + 4, out, 16);
  if (ec != std::errc() || end != p_ + 4) return false;  // also refuses a sign
  p_ += 4;
  return true;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: an integer when it has neither fraction nor
// exponent and fits 64 bits, else a double. A double too small for its range is zero, as the
// parser has it; one too large is left to the parser, which refuses it.
bool Scanner::number() {
  if (integer()) return true;
  auto digit = [this] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
  auto digits = [&] {
    if (!digit()) return false;
    while (digit()) ++p_;
    return true;
  };
  const char* start = p_;
  bool negative = p_ < end_ && *p_ == '-';
  if (negative) ++p_;
  const char* whole = p_;
  if (p_ < end_ && *p_ == '0') {
    ++p_;
  } else if (!digits()) {
    return false;
  }
  // Where the first significant digit stands: 3 for 123.4, -2 for 0.004.
  std::int64_t scale = *whole == '0' ? 0 : p_ - whole;
  bool integral = true;
  if (p_ < end_ && *p_ == '.') {
    ++p_;
    const char* fraction = p_;
    if (!digits()) return false;
    if (scale == 0)
      scale = -(std::find_if(fraction, p_, [](char c) { return c != '0'; }) - fraction);
    integral = false;
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    ++p_;
    bool down = p_ < end_ && *p_ == '-';
    if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (!digit()) return false;
    std::int64_t exponent = 0;
    for (; digit(); ++p_) exponent = std::min<std::int64_t>(exponent * 10 + (*p_ - '0'), 1 << 30);
    scale += down ? -exponent : exponent;
    integral = false;
  }
  Token token;
  if (integral) {
    auto [end, ec] = negative ? std::from_chars(start, p_, token.integer)
                              : std::from_chars(start, p_, token.natural);
    if (ec == std::errc()) {
      token.kind = negative ? Token::kInteger : Token::kUnsigned;
      reader_.Value(token);
      return true;
    }
  }
  auto [end, ec] = std::from_chars(start, p_, token.number);
  if (ec == std::errc::result_out_of_range && scale <= 0) {
    token.number = negative ? -0.0 : 0.0;
  } else if (ec != std::errc()) {
    return false;
  }
  token.kind = Token::kFloat;
  reader_.Value(token);
  return true;
}

// The common case of number(), a plain integer of at most 19 digits, read without its
// bookkeeping. False, having read nothing, for every other number and for what is none.
bool Scanner::integer() {
  const char* p = p_;
  bool negative = p < end_ && *p == '-';
  p += negative;
  if (p == end_ || *p < '0' || *p > '9') return false;
  std::uint64_t n = 0;
  const char* first = p;
  if (*p == '0') {
    ++p;
  } else {
    for (; p < end_ && *p >= '0' && *p <= '9' && p - first < 19; ++p) n = n * 10 + (*p - '0');
  }
  // A fraction, an exponent, a 20th digit or a digit after a leading zero are left to number().
  if (p < end_ && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E')) return false;
  Token token;
  if (!negative) {
    token.kind = Token::kUnsigned;
    token.natural = n;
  } else if (n <= std::uint64_t{1} << 63) {
    token.kind = Token::kInteger;
    token.integer = static_cast<std::int64_t>(0 - n);
  } else {
    return false;
  }
  p_ = p;
  reader_.Value(token);
  return true;
}

// The library's parser feeding a Reader; it also words the syntax errors.
struct ParserEvents {
  using Parsed = nlohmann::json;

  Reader& reader;
  Status syntaxError;

  bool null() { return value(Token()); }
  bool boolean(bool b) {
    Token t(Token::kFlag);
    t.flag = b;
    return value(t);
  }
  bool number_integer(Parsed::number_integer_t n) {
    Token t(Token::kInteger);
    t.integer = n;
    return value(t);
  }
  bool number_unsigned(Parsed::number_unsigned_t n) {
    Token t(Token::kUnsigned);
    t.natural = n;
    return value(t);
  }
  bool number_float(Parsed::number_float_t n, const Parsed::string_t&) {
    Token t(Token::kFloat);
    t.number = n;
    return value(t);
  }
  bool string(Parsed::string_t& s) {
    Token t(Token::kText);
    t.text = s;
    return value(t);
  }
  bool binary(Parsed::binary_t&) { return true; }  // JSON text has none
  bool start_object(std::size_t) { return value(Token(Token::kObject)); }
  bool start_array(std::size_t) { return value(Token(Token::kArray)); }
  bool key(Parsed::string_t& key) {
    reader.Key(key);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const Parsed::exception& e) {
    syntaxError = Error{ParseErrorText(e)};
    return false;
  }

  bool value(const Token& token) {
    reader.Value(token);
    return true;
  }
  bool close() {
    reader.Close();
    return true;
  }
};

}  // namespace

bool ReadFast(std::string_view body, Slot root, Status& status) {
  Reader reader(root);
  if (!Scanner(body, reader).Run()) return false;
  status = reader.Error();
  return true;
}

Status ReadParsed(std::string_view body, Slot root, bool& wellFormed) {
  Reader reader(root);
  ParserEvents events{reader, std::nullopt};
  nlohmann::json::sax_parse(body, &events);
  wellFormed = !events.syntaxError;
  return wellFormed ? reader.Error() : events.syntaxError;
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

// A number text that does not read as a number is written as a text instead.
OrderedValue NumberTextValue(const std::string& text) {
  OrderedValue number = OrderedValue::parse(text, nullptr, false);
  return number.is_number() ? number : OrderedValue(text);
}

}  // namespace sdk::json::detail
