// The record reader against a second JSON parser: a text the one takes the other takes, and what
// the reader makes of a text is what it makes of that text as the second parser read it (written
// out again, with escapes resolved and numbers in their shortest form).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/json/record.h"

namespace {

using sdk::json::Field;

struct Inner {
  std::string Name;
  std::int64_t Count = 0;
  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &Inner::Name}, Field{"count", &Inner::Count}};
  }
};

struct Every {
  std::string Text;
  std::string Code;
  std::int32_t Small = 0;
  std::uint16_t Port = 0;
  bool Flag = false;
  double Ratio = 0;
  Inner Nested;
  std::vector<Inner> List;
  std::map<std::string, std::int64_t> Counts;
  std::optional<Inner> Maybe;
  std::vector<std::vector<std::string>> Grid;
  static constexpr auto JSONFields() {
    return std::tuple{
        Field{"text", &Every::Text},     Field{"code", &Every::Code, sdk::json::kNumberText},
        Field{"small", &Every::Small},   Field{"port", &Every::Port},
        Field{"flag", &Every::Flag},     Field{"ratio", &Every::Ratio},
        Field{"nested", &Every::Nested}, Field{"list", &Every::List},
        Field{"counts", &Every::Counts}, Field{"maybe", &Every::Maybe},
        Field{"grid", &Every::Grid}};
  }
};

// Texts the comparison cannot speak for: an object that names a key twice (the second parser
// keeps one value of it, the reader reads both in turn), nesting past the reader's limit, and a
// NUL byte (the second parser takes one for the end of the text and ignores what follows).
struct Unsuited : nlohmann::ordered_json::json_sax_t {
  std::vector<std::vector<std::string>> keys;
  bool unsuited = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return open(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& key) override {
    std::string folded;
    for (char c : key) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& k : keys.back()) unsuited |= k == folded;
    keys.back().push_back(folded);
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::ordered_json::exception&) override {
    return false;
  }
  bool open() {
    keys.emplace_back();
    unsuited |= keys.size() > 1000;
    return true;
  }
  bool close() {
    keys.pop_back();
    return true;
  }
};

std::string Outcome(std::string_view body) {
  auto got = sdk::json::Decode<Every>(body);
  return got ? sdk::json::Encode(*got) : "error: " + got.error().message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  if (body.find('\0') != std::string_view::npos) return 0;
  Unsuited check;
  bool accepted = nlohmann::ordered_json::sax_parse(body.begin(), body.end(), &check);
  if (check.unsuited) return 0;
  std::string ours = Outcome(body);
  bool syntaxError = ours.starts_with("error: parse error");
  if (accepted == syntaxError) std::abort();  // one parser takes a text the other refuses
  if (!accepted) return 0;
  std::string again = Outcome(nlohmann::ordered_json::parse(body.begin(), body.end()).dump());
  if (ours != again) std::abort();
  return 0;
}
