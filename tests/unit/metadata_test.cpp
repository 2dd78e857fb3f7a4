#include <gtest/gtest.h>

#include <string>

#include "sdk/plugin/metadata.h"

namespace {

using sdk::plugin::Command;
using sdk::plugin::Flag;
using sdk::plugin::PluginMetadata;

// Texts that need escaping, non-ASCII text, and bytes that are not UTF-8 at all (a stray
// byte, a cut sequence, an encoded surrogate), in every kind of field.
PluginMetadata Tricky() {
  PluginMetadata m;
  m.Name = "a<b>&c";
  m.Aliases = std::vector<std::string>{"x", "quote\" back\\ slash/"};
  m.Version = {1, 0, 0};
  m.MinCliVersion = {0, 4, 3};
  m.SDKVersion = {0, 2, 1};
  m.Namespaces.push_back({"", "ov", std::nullopt, "\b\f\n\r\t\x01\x1f\x7f end"});
  Command plain{"ov", "plain", "", std::nullopt, "日本語 é", "bad \xff byte", {}, false};
  Command flagged{"ov",       "flagged",      "", std::vector<std::string>{},
                  "cut \xc3", "\xed\xa0\x80", {}, true};
  flagged.Flags = {Flag{"namespace, n", "<ns> & more", true, false},
                   Flag{"json", "\xe2\x82\xac and \xf0\x9f\x98\x80", false, true}};
  m.Commands = {plain, flagged};
  return m;
}

// Escapes as a standard JSON encoder writes them, plus "<", ">" and "&" as \u003c, \u003e,
// \u0026; bytes that are not UTF-8 become U+FFFD.
TEST(Metadata, EncodingIsExact) {
  const std::string want =
      "{\"Name\":\"a\\u003cb\\u003e\\u0026c\",\"Aliases\":[\"x\",\"quote\\\" back\\\\ "
      "slash/"
      "\"],\"Version\":{\"Major\":1,\"Minor\":0,\"Build\":0},\"MinCliVersion\":{\"Major\":0,"
      "\"Minor\":4,\"Build\":3},\"Namespaces\":[{\"ParentName\":\"\",\"Name\":\"ov\",\"Aliases\":"
      "null,\"Description\":\"\\b\\f\\n\\r\\t\\u0001\\u001f\x7f "
      "end\"}],\"Commands\":[{\"Namespace\":\"ov\",\"Name\":\"plain\",\"Alias\":\"\",\"Aliases\":"
      "null,\"Description\":\"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xc3\xa9\",\"Usage\":\"bad "
      "\xef\xbf\xbd "
      "byte\",\"Flags\":[],\"Hidden\":false},{\"Namespace\":\"ov\",\"Name\":\"flagged\",\"Alias\":"
      "\"\",\"Aliases\":[],\"Description\":\"cut "
      "\xef\xbf\xbd\",\"Usage\":\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\",\"Flags\":[{\"Name\":"
      "\"namespace, n\",\"Description\":\"\\u003cns\\u003e \\u0026 "
      "more\",\"HasValue\":true,\"Hidden\":false},{\"Name\":\"json\",\"Description\":"
      "\"\xe2\x82\xac and "
      "\xf0\x9f\x98\x80\",\"HasValue\":false,\"Hidden\":true}],\"Hidden\":true}],\"SDKVersion\":{"
      "\"Major\":0,\"Minor\":2,\"Build\":1}}";
  EXPECT_EQ(sdk::plugin::EncodeMetadata(Tricky()), want);
}

}  // namespace
