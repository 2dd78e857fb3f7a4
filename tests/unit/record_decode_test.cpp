#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/json/record.h"

namespace {

using sdk::json::Decode;
using sdk::json::DecodeInto;
using sdk::json::Encode;
using sdk::json::Field;
using sdk::json::kNumberText;
using sdk::json::kOmitEmpty;

struct Inner {
  std::string Name;
  std::int64_t Count = 0;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &Inner::Name, kOmitEmpty},
                      Field{"count", &Inner::Count, kOmitEmpty}};
  }
};

// Every kind of member a field table takes; what was read shows as the record's JSON, where
// members left empty are left out.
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
  std::optional<std::vector<std::int64_t>> Ids;
  std::vector<std::vector<std::string>> Grid;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"text", &Every::Text, kOmitEmpty},
                      Field{"code", &Every::Code, kNumberText | kOmitEmpty},
                      Field{"small", &Every::Small, kOmitEmpty},
                      Field{"port", &Every::Port, kOmitEmpty},
                      Field{"flag", &Every::Flag, kOmitEmpty},
                      Field{"ratio", &Every::Ratio, kOmitEmpty},
                      Field{"nested", &Every::Nested, kOmitEmpty},
                      Field{"list", &Every::List, kOmitEmpty},
                      Field{"counts", &Every::Counts, kOmitEmpty},
                      Field{"maybe", &Every::Maybe, kOmitEmpty},
                      Field{"ids", &Every::Ids, kOmitEmpty},
                      Field{"grid", &Every::Grid, kOmitEmpty}};
  }
};

template <class T>
std::string Outcome(const sdk::Expected<T>& got) {
  return got ? Encode(*got) : "error: " + got.error().message;
}

struct Case {
  std::string body;
  std::string want;
};

TEST(RecordDecode, ValuesOfEveryKind) {
  const Case cases[] = {
      {R"({"text":"a\"b\u00e9\ud83d\ude00\/","code":404,"small":-5,"port":65535,"flag":true,)"
       R"("ratio":0.25,"nested":{"name":"n","count":3},"list":[{"name":"x"},{"count":2}],)"
       R"("counts":{"b":2,"a":1},"maybe":{"name":"m"},"ids":[1,2],"grid":[["a"],[],["b","c"]]})",
       R"({"text":"a\"bé😀/","code":404,"small":-5,"port":65535,"flag":true,"ratio":0.25,)"
       R"("nested":{"name":"n","count":3},"list":[{"name":"x"},{"count":2}],)"
       R"("counts":{"a":1,"b":2},"maybe":{"name":"m"},"ids":[1,2],"grid":[["a"],[],["b","c"]]})"},
      // Keys match without regard to case, at every depth.
      {R"({"TEXT":"a","Small":1,"NESTED":{"Name":"n"},"LiSt":[{"COUNT":1}]})",
       R"({"text":"a","small":1,"nested":{"name":"n"},"list":[{"count":1}]})"},
      // A key may be written with escapes, a record's and a map's alike.
      {R"({"t\u0065xt" :"e","cou\u006Ets":{"k\"ey":1,"\\":2}})",
       R"({"text":"e","nested":{},"counts":{"\\":2,"k\"ey":1}})"},
      // Unknown keys are skipped with all they hold, even keys inside that a field has.
      {R"({"x":{"text":"no","list":[{"name":"no"}]},"text":"yes","y":[[{"text":"no"}],1,"s",)"
       R"(null,true,-1.5e3],"nested":{"extra":[{}],"name":"n"},"list":[{"o":{"name":"no"},)"
       R"("name":"e"}]})",
       R"({"text":"yes","nested":{"name":"n"},"list":[{"name":"e"}]})"},
      // Null leaves a member as it was; a null element is an empty one.
      {R"({"text":null,"maybe":null,"ids":null,"nested":null,"counts":{"a":null},"list":[null]})",
       R"({"nested":{},"list":[{}],"counts":{"a":0}})"},
      // Numbers: a number text keeps the parser's writing; doubles take integers; an integer
      // past 64 bits is a double; a double too small for its range is zero.
      {R"({"code":1.5e3,"ratio":2,"small":-0})", R"({"code":1500.0,"ratio":2.0,"nested":{}})"},
      {R"({"code":-7,"ratio":1e-999})", R"({"code":-7,"nested":{}})"},
      {R"({"code":-1e-999,"ratio":3e-324})", R"({"code":-0.0,"ratio":5e-324,"nested":{}})"},
      {R"({"code":123456789012345678901234567890})",
       R"({"code":1.2345678901234568e+29,"nested":{}})"},
      {R"({"ratio":111111111111111111111111111111111111111111111111111111111111111111111.25})",
       R"({"ratio":1.1111111111111112e+68,"nested":{}})"},
      // Of a key given twice, the later is read over the earlier.
      {R"({"text":"a","TEXT":"b","counts":{"a":1},"counts":{"b":2}})",
       R"({"text":"b","nested":{},"counts":{"a":1,"b":2}})"},
      {"\xEF\xBB\xBF {\"text\" : \"bom\" } \r\n\t", R"({"text":"bom","nested":{}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(Decode<Every>(c.body)), c.want) << c.body;
}

TEST(RecordDecode, WrongTypesNameTheFieldsTheySitIn) {
  const Case cases[] = {
      {R"({"text":1})", R"(json: field "text": json: cannot decode number into a text)"},
      {R"({"code":"404"})", R"(json: field "code": json: cannot decode string into a number)"},
      {R"({"small":1.0})", R"(json: field "small": json: cannot decode number into an integer)"},
      {R"({"small":2147483648})",
       R"(json: field "small": json: cannot decode number into an integer)"},
      {R"({"small":-2147483649})",
       R"(json: field "small": json: cannot decode number into an integer)"},
      {R"({"small":18446744073709551615})",
       R"(json: field "small": json: cannot decode number into an integer)"},
      {R"({"port":-1})", R"(json: field "port": json: cannot decode number into an integer)"},
      {R"({"port":65536})", R"(json: field "port": json: cannot decode number into an integer)"},
      {R"({"flag":"true"})", R"(json: field "flag": json: cannot decode string into a flag)"},
      {R"({"ratio":"1"})", R"(json: field "ratio": json: cannot decode string into a number)"},
      {R"({"nested":[]})", R"(json: field "nested": json: cannot decode array into a record)"},
      {R"({"list":{}})", R"(json: field "list": json: cannot decode object into a list)"},
      {R"({"counts":[1]})", R"(json: field "counts": json: cannot decode array into a map)"},
      {R"({"maybe":"x"})", R"(json: field "maybe": json: cannot decode string into a record)"},
      {R"({"ids":[1,"2"]})", R"(json: field "ids": json: cannot decode string into an integer)"},
      {R"({"grid":[["a",{}]]})", R"(json: field "grid": json: cannot decode object into a text)"},
      {R"({"counts":{"a":false}})",
       R"(json: field "counts": json: cannot decode boolean into an integer)"},
      {R"({"list":[{"name":"a"},{"count":true}]})",
       R"(json: field "list": json: field "count": json: cannot decode boolean into an integer)"},
      {R"({"Nested":{"NAME":[]}})",
       R"(json: field "nested": json: field "name": json: cannot decode array into a text)"},
      {"[]", "json: cannot decode array into a record"},
      {"\"x\"", "json: cannot decode string into a record"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(Decode<Every>(c.body)), "error: " + c.want) << c.body;
  }
  EXPECT_EQ(Outcome(Decode<std::vector<std::string>>(R"({"a":1})")),
            "error: json: cannot decode object into a list");
}

// Integers at the edges of 64 bits: what fits is an integer, what does not a double, which an
// integer member refuses. Each number is read as a number text and into a 64-bit integer.
TEST(RecordDecode, IntegersAtTheEdgesOf64Bits) {
  const std::string refused =
      R"(error: json: field "count": json: cannot decode number into an integer)";
  struct {
    std::string number, text, integer;
  } const cases[] = {
      {"0", "0", "{}"},
      {"-0", "0", "{}"},
      {"-7", "-7", R"({"count":-7})"},
      {"9223372036854775807", "9223372036854775807", R"({"count":9223372036854775807})"},
      {"9223372036854775808", "9223372036854775808", refused},
      {"-9223372036854775808", "-9223372036854775808", R"({"count":-9223372036854775808})"},
      {"-9223372036854775809", "-9.223372036854776e+18", refused},
      {"9999999999999999999", "9999999999999999999", refused},
      {"10000000000000000000", "10000000000000000000", refused},
      {"18446744073709551615", "18446744073709551615", refused},
      {"18446744073709551616", "1.8446744073709552e+19", refused},
      {"1.0", "1.0", refused},
      {"1e2", "100.0", refused},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome(Decode<Every>(R"({"code":)" + c.number + "}")),
              R"({"code":)" + c.text + R"(,"nested":{}})")
        << c.number;
    EXPECT_EQ(Outcome(Decode<Inner>(R"({"count":)" + c.number + "}")), c.integer) << c.number;
  }
}

// Text that is not JSON is reported by position and kind, never by what was read, even when a
// wrong type came first.
TEST(RecordDecode, TextThatIsNotJSON) {
  const std::string structure =
      "The JSON document has an improper structure: missing or superfluous commas, braces, "
      "missing keys, etc.";
  const std::string early = "JSON document ended early in the middle of an object or array.";
  const Case cases[] = {
      {"", "parse error at line 1, column 1: Empty: no JSON found"},
      {" \n ", "parse error at line 2, column 2: Empty: no JSON found"},
      {R"({"text":"a")", "parse error at line 1, column 12: " + early},
      {R"({"list":[{"name":"a"})", "parse error at line 1, column 22: " + structure},
      {R"({"text":1,"small":)", "parse error at line 1, column 19: " + early},
      {R"({"text":"SECRET)",
       "parse error at line 1, column 16: A string is opened, but never closed."},
      {"{\n\"small\":SECRET}", "parse error at line 2, column 9: " + structure},
      {"{} SECRET", "parse error at line 1, column 10: " + early},
      {"[1] [2]",
       "parse error at line 1, column 5: Unexpected trailing content in the JSON input."},
      {R"({"small":01})", "parse error at line 1, column 10: Problem while parsing a number"},
      {R"({"small":-00})", "parse error at line 1, column 10: Problem while parsing a number"},
      {R"({"small":[1,]})", "parse error at line 1, column 13: " + structure},
      {R"({"text":"\ud800"})", "parse error at line 1, column 17: Problem while parsing a string"},
      {"{\"text\":\"\x01\"}",
       "parse error at line 1, column 10: Within strings, some characters must be escaped, we "
       "found unescaped characters"},
      {"{\"text\":\"a\\\"\t\"}",
       "parse error at line 1, column 13: Within strings, some characters must be escaped, we "
       "found unescaped characters"},
      {"{\"text\":\"ab\xff\"}", "parse error at line 1, column 12: The input is not valid UTF-8"},
      {R"({"ratio":1e999})", "parse error at line 1, column 10: Problem while parsing a number"},
      {R"({"text":"a","x":[tru]})",
       "parse error at line 1, column 18: Problem while parsing an atom starting with the letter "
       "'t'"},
      {R"([nul])",
       "parse error at line 1, column 2: Problem while parsing an atom starting with the "
       "letter 'n'"},
  };
  for (const Case& c : cases) {
    std::string got = Outcome(Decode<Every>(c.body));
    EXPECT_EQ(got, "error: " + c.want) << c.body;
    EXPECT_EQ(got.find("SECRET"), std::string::npos) << got;
  }
}

// What a caller finds in its target after a failure: text that is not JSON changes nothing;
// after a wrong type, what was read before it stays and the list element in error is left out.
TEST(RecordDecode, TargetAfterFailure) {
  Every before;
  before.Text = "keep";
  before.Maybe = Inner{"m", 1};
  before.Ids = std::vector<std::int64_t>{9};
  before.Counts = {{"old", 1}};

  Every nulled = before;
  EXPECT_FALSE(DecodeInto(R"({"text":null,"maybe":null,"ids":null,"counts":{"new":2}})", nulled));
  EXPECT_EQ(Encode(nulled), R"({"text":"keep","nested":{},"counts":{"new":2,"old":1}})");

  Every cut = before;
  EXPECT_TRUE(DecodeInto(R"({"text":"new","small":1,"list":[{"name":"x"})", cut));
  EXPECT_EQ(Encode(cut), Encode(before));

  Every wrong = before;
  EXPECT_TRUE(DecodeInto(
      R"({"text":"new","list":[{"name":"x"},{"name":"y","count":"z"}],"small":1})", wrong));
  EXPECT_EQ(Encode(wrong), R"({"text":"new","nested":{},"list":[{"name":"x"}],"counts":{"old":1},)"
                           R"("maybe":{"name":"m","count":1},"ids":[9]})");
}

// The reader takes exactly the texts a second JSON parser takes, checked on every cut and
// every one-byte change of texts that use the whole grammar and of texts long enough to be
// scanned by the word.
TEST(RecordDecode, ReaderAcceptsWhatTheParserAccepts) {
  const std::string seeds[] = {
      R"({"a":[1,-0,0.5,-2.5E+3,1e-2,18446744073709551616,true,false,null],"b":{}})",
      R"([ "x\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00", "é😀", {"k" : [ [ ] , { } ] } ] )",
      R"({"a key longer than two words":"a text of plain bytes, then é and \n"})",
      "false   ",  // a whole text of one literal, with spaces after it
      "true \r\n\t",
  };
  const char bytes[] = {'{', '}', '[', ']', ',', ':', '"', '\\', '0',    '1',    '-',    '+',   '.',
                        'e', 'E', 'u', 'D', 't', 'n', ' ', '\n', '\x01', '\x80', '\xC3', '\xff'};
  auto check = [&](const std::string& text) {
    bool wellFormed = false;
    (void)sdk::json::detail::Read(text, nullptr, nullptr, wellFormed);
    EXPECT_EQ(wellFormed, nlohmann::json::accept(text)) << text;
  };
  for (const std::string& seed : seeds) {
    for (std::size_t i = 0; i <= seed.size(); ++i) {
      check(seed.substr(0, i));
      if (i == seed.size()) break;
      check(seed.substr(0, i) + seed.substr(i + 1));
      for (char b : bytes) {
        std::string changed = seed;
        changed[i] = b;
        check(changed);
        check(seed.substr(0, i) + b + seed.substr(i));
      }
    }
  }
}

struct Holder {
  std::string Name;
  sdk::json::Stream<Inner> Items;
  std::vector<Inner> Others;  // last: what is read past it lies outside the record

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &Holder::Name}, Field{"items", &Holder::Items},
                      Field{"others", &Holder::Others}};
  }
};

TEST(RecordDecode, StreamHandsElementsOverAsTheyAreRead) {
  struct Case {
    std::string body;
    std::vector<std::string> taken;
    bool fails;
  } cases[] = {
      // Each element starts empty: "b" does not inherit the count of "a".
      {R"({"items":[{"name":"a","count":1},{"name":"b"}],"name":"n"})", {"a:1", "b:0"}, false},
      {R"({"items":[{"name":"a","count":1},null,{"count":3}],"name":"n"})",
       {"a:1", ":0", ":3"},
       false},
      {R"({"items":[],"name":"n"})", {}, false},
      {R"({"name":"n","items":[{"count":2}]})", {":2"}, false},
      // The element in error and those after it are not handed over.
      {R"({"items":[{"name":"a"},{"name":2},{"name":"c"}]})", {"a:0"}, true},
      {R"({"items":[{"name":"a"},3,{"name":"c"}]})", {"a:0"}, true},
      // A body that turns out not to be JSON near its end: what was handed over, once each.
      {R"({"items":[{"name":"a"},{"name":"b"}],"name":tru})", {"a:0", "b:0"}, true},
      // An element is handed over once the next one starts well: a scalar read whole, an
      // object past its brace.
      {R"({"items":[{"name":"a"},tru]})", {}, true},
      {R"({"items":[{"name":"a"},{"name" "b"}]})", {"a:0"}, true},
      // A plain list read after the stream, at its depth, is no stream: treated as one, it
      // would be read past the record's end.
      {R"({"items":[{"name":"a"}],"others":[{"name":"b"}],"name":"n"})", {"a:0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    auto h = std::make_unique<Holder>();
    std::vector<std::string> taken;
    h->Items.each = [&](Inner&& item) {
      taken.push_back(item.Name + ":" + std::to_string(item.Count));
    };
    auto err = DecodeInto(c.body, *h);
    EXPECT_EQ(err.has_value(), c.fails);
    EXPECT_EQ(taken, c.taken);
    EXPECT_TRUE(h->Items.empty());  // none kept
    if (!c.fails) {
      EXPECT_EQ(h->Name, "n");
      EXPECT_EQ(h->Others.size(), c.body.find("others") == std::string::npos ? 0u : 1u);
    }
  }
  // Without a taker it keeps its elements, as a list does.
  auto kept = Decode<Holder>(R"({"items":[{"name":"a"},{"name":"b"}]})");
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->Items.size(), 2u);
  EXPECT_EQ(kept->Items[1].Name, "b");
}

}  // namespace
