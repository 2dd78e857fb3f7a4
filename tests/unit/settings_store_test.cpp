/*
 * Tests PluginConfig, a key store kept in a JSON file. The tests cover how GetString turns stored
 * values into text, how Set rewrites the file and sets its permissions, and how a failed write or
 * an unparsable file is handled. Each test builds its own store over a file in a fresh TempDir.
 * CollectedErrors gathers what the store reports through its handler, so a test can count those
 * reports separately from the errors that calls return.
 */
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "collected_errors.h"
#include "sdk/plugin/plugin_config.h"
#include "temp_files_and_env.h"

namespace {

using namespace testing_support;
using sdk::plugin::PluginConfig;

TEST(PluginConfig, GetStringConvertsScalarsAndRejectsStructures) {
  TempDir tmp;
  fs::path file = tmp.path() / "config.json";
  WriteFile(file,
            R"({"s": "abc", "t": true, "f": false, "n": 42, "port": 9092, "neg": -7,
                "x": 1.5, "nil": null, "o": {"a": 1}, "l": [1]})");
  CollectedErrors errors;
  PluginConfig store(file, errors.handler());
  struct Case {
    const char* key;
    const char* value;
    const char* error;
  };
  // Scalars become their text: booleans as true or false, numbers as written. Null and a missing
  // key both give an empty string without error. Objects and arrays are refused with a message
  // naming the key and the JSON type found.
  const Case cases[] = {
      {"s", "abc", nullptr},
      {"t", "true", nullptr},
      {"f", "false", nullptr},
      {"n", "42", nullptr},
      {"port", "9092", nullptr},
      {"neg", "-7", nullptr},
      {"x", "1.5", nullptr},
      {"nil", "", nullptr},
      {"missing", "", nullptr},
      {"o", nullptr,
       "plugin config: invalid type of value for key 'o', expected type string, but got object"},
      {"l", nullptr,
       "plugin config: invalid type of value for key 'l', expected type string, but got array"},
  };
  for (const Case& c : cases) {
    auto got = store.GetString(c.key);
    if (c.error) {
      ASSERT_FALSE(got) << c.key;
      EXPECT_EQ(got.error().message, c.error);
    } else {
      // The streamed message is evaluated only when the assertion fails, so error() is read only
      // from a failed result.
      ASSERT_TRUE(got) << c.key << ": " << got.error().message;
      EXPECT_EQ(*got, c.value) << c.key;
    }
  }
  // Exists separates a key stored as null from an absent key, which GetString cannot, since both
  // read as an empty string.
  EXPECT_TRUE(store.Exists("nil"));
  EXPECT_FALSE(store.Exists("missing"));
  // Type refusals are returned to the caller, not sent to the handler.
  EXPECT_TRUE(errors.seen.empty());
}

TEST(PluginConfig, SetRewritesFileOwnerOnlyInNewDirectory) {
  TempDir tmp;
  fs::path dir = tmp.path() / "plugins" / "orvel";
  CollectedErrors errors;
  PluginConfig store(dir / "config.json", errors.handler());
  // Each Set returns no error on success. The third call replaces api-url rather than adding a
  // second entry.
  ASSERT_FALSE(store.Set("api-url", "https://admin:8443"));
  ASSERT_FALSE(store.Set("namespace", "es"));
  ASSERT_FALSE(store.Set("api-url", "https://other"));

  EXPECT_EQ(ReadFile(dir / "config.json"),
            "{\n  \"api-url\": \"https://other\",\n  \"namespace\": \"es\"\n}");
  // The file is readable only by its owner, and both directories that Set created are owner-only.
  // EXPECT_MODE skips these checks where files have no permission bits.
  EXPECT_MODE(dir / "config.json", 0600u);
  EXPECT_MODE(dir, 0700u);
  EXPECT_MODE(dir.parent_path(), 0700u);
  // No extra file remains beside config.json after the three writes.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_TRUE(errors.seen.empty());
}

TEST(PluginConfig, FailedSetReportsAndKeepsPreviousValue) {
  TempDir tmp;
  fs::path dir = tmp.path() / "orvel";
  PluginConfig store(dir / "config.json", [](const sdk::Error&) {});
  ASSERT_FALSE(store.Set("api-url", "https://kept"));
  // The directory turns into a plain file: no temporary file can be created beside the target.
  fs::remove_all(dir);
  WriteFile(dir, "");

  // The failed Set returns its error, and the store still answers with the earlier value, which
  // must be held in memory since the file is gone.
  auto err = store.Set("api-url", "https://lost");
  ASSERT_TRUE(err);
  EXPECT_EQ(err->message.rfind("Unable to save plugin config: ", 0), 0u) << err->message;
  EXPECT_EQ(*store.GetString("api-url"), "https://kept");
}

TEST(PluginConfig, InvalidFileReportedOnceAndNeverOverwritten) {
  TempDir tmp;
  fs::path file = tmp.path() / "config.json";
  const std::string content = "{\"api-url\": \"https://x\",";
  WriteFile(file, content);
  CollectedErrors errors;
  PluginConfig store(file, errors.handler());

  // A file that does not parse is treated as empty: keys read as absent, and GetString gives an
  // empty string.
  EXPECT_FALSE(store.Exists("api-url"));
  EXPECT_EQ(*store.GetString("api-url"), "");
  // The parse failure reaches the handler exactly once, although the store was queried twice.
  ASSERT_EQ(errors.seen.size(), 1u);
  EXPECT_NE(errors.seen[0].find("invalid JSON in " + file.string()), std::string::npos)
      << errors.seen[0];
  // Set now returns an error and leaves the broken file exactly as it was.
  EXPECT_TRUE(store.Set("api-url", "https://y"));
  EXPECT_EQ(ReadFile(file), content);
}

}  // namespace
