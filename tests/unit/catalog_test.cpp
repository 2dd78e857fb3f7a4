#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "plugin/i18n/i18n.h"
#include "sdk/i18n/catalog.h"
#include "sdk/i18n/i18n.h"
#include "sdk/resources/assets.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;  // id, text in file order

Entries Load(const std::string& resource) {
  auto text = sdk::resources::Asset(resource);
  EXPECT_TRUE(text.ok()) << resource;
  Entries entries;
  if (!text) return entries;
  for (const auto& e : nlohmann::json::parse(*text))
    entries.emplace_back(e["id"], e["translation"]);
  return entries;
}

// What a translation must keep: its {{.Name}} placeholders (as a multiset) and its %s/%d/%v
// verbs (in order).
std::pair<std::multiset<std::string>, std::vector<std::string>> Fills(const std::string& text) {
  static const std::regex placeholder(R"(\{\{\.(\w+)\}\})");
  static const std::regex verb(R"(%[sdv])");
  std::multiset<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
    names.insert((*it)[1]);
  }
  std::vector<std::string> verbs;
  for (std::sregex_iterator it(text.begin(), text.end(), verb), end; it != end; ++it) {
    verbs.push_back(it->str());
  }
  return {names, verbs};
}

bool IsConnectorId(const std::string& id) {
  return id.rfind("CONNECTOR_", 0) == 0 || id == "VESK_CONNECTOR_INVALID_FORMAT";
}

void ExpectTranslationOf(const Entries& english, const Entries& translated, bool dropConnectors,
                         const std::string& name) {
  std::vector<std::string> expectedIds, ids;
  std::map<std::string, std::string> englishText;
  for (const auto& [id, text] : english) {
    englishText[id] = text;
    if (!dropConnectors || !IsConnectorId(id)) expectedIds.push_back(id);
  }
  for (const auto& [id, text] : translated) {
    ids.push_back(id);
    EXPECT_FALSE(text.empty()) << name << " " << id;
    EXPECT_EQ(Fills(text), Fills(englishText[id])) << name << " " << id << ": " << text;
  }
  EXPECT_EQ(ids, expectedIds) << name;
}

TEST(Catalogs, EveryLanguageCarriesExactlyItsIdsWithTheEnglishFills) {
  Entries plugin = Load("plugin/i18n/resources/en_US.all.json");
  Entries sdkEnglish = Load("i18n/resources/en_US.all.json");
  EXPECT_EQ(plugin.size(), 479u);
  std::set<std::string> unique;
  for (const auto& entry : plugin) unique.insert(entry.first);
  EXPECT_EQ(unique.size(), 479u);
  ASSERT_EQ(sdkEnglish.size(), 39u);
  for (const auto& [id, text] : sdkEnglish) EXPECT_EQ(id, text);
  for (std::string_view name : sdk::i18n::kCatalogNames) {
    if (name == "en_US") continue;
    std::string n(name);
    ExpectTranslationOf(plugin, Load("plugin/i18n/resources/" + n + ".all.json"), true, n);
    ExpectTranslationOf(sdkEnglish, Load("i18n/resources/" + n + ".all.json"), false, "sdk " + n);
  }
}

// The index the build makes must find every text of every embedded catalog, escapes decoded.
TEST(Catalogs, EmbeddedIndexFindsEveryText) {
  for (std::string dir : {"plugin/i18n/resources/", "i18n/resources/"}) {
    for (std::string_view name : sdk::i18n::kCatalogNames) {
      std::string resource = dir + std::string(name) + ".all.json";
      auto catalog = sdk::i18n::Catalog::Load(resource);
      ASSERT_TRUE(catalog.ok()) << resource;
      for (const auto& [id, text] : Load(resource)) {
        EXPECT_EQ(catalog->Translate(id), sdk::i18n::Render(text, {})) << resource << " " << id;
      }
    }
  }
}

TEST(Catalogs, MissingOrEmptyTextsShowTheId) {
  auto catalog = sdk::i18n::Catalog::Parse(
      R"([{"id":"A","translation":"a {{.X}}"},{"id":"E","translation":"{{.Nothing}}"}])");
  ASSERT_TRUE(catalog.ok());
  EXPECT_EQ(catalog->Translate("A", {{"X", "1"}}), "a 1");
  EXPECT_EQ(catalog->Translate("B"), "B");
  EXPECT_EQ(catalog->Translate("E"), "E");
  auto escaped = sdk::i18n::Catalog::Parse(
      R"([{"id":"\nA","translation":"x\u00e9\"y"},{"translation":1,"id":"D","translation":"1"},)"
      R"({"id":"D","translation":"2","n":null}])");
  ASSERT_TRUE(escaped.ok());
  EXPECT_EQ(escaped->Translate("\nA"), "x\u00e9\"y");
  EXPECT_EQ(escaped->Translate("D"), "2");  // the last entry of an id counts
  for (const char* bad : {R"({"id":"A"})", R"(["A"])", R"([{"id":1,"translation":"a"}])",
                          R"([{"translation":"a"}])", R"([{"id":"A")", "", R"([[]])"}) {
    EXPECT_FALSE(sdk::i18n::Catalog::Parse(bad).ok()) << bad;
  }
  EXPECT_EQ(sdk::resources::Asset("plugin\\i18n\\resources\\en_US.all.json").ok(), true);
  EXPECT_EQ(sdk::resources::Asset("nope").error().message, "Asset nope not found");
}

TEST(Render, FillsNamedPlaceholders) {
  EXPECT_EQ(sdk::i18n::Render("a {{.X}} b {{ .Y }}", {{"X", "1"}, {"Y", "2"}}), "a 1 b 2");
  EXPECT_EQ(sdk::i18n::Render("100% {{.Missing}}!", {}), "100% !");
}

TEST(CatalogChoice, PluginCatalogFromHostThenSystemLocale) {
  struct Case {
    const char* host;
    const char* os;
    const char* want;
  } cases[] = {
      {"de_DE", "ja-JP", "de_DE"},
      {"", "zh-TW", "zh_Hant"},
      {"", "zh-SG", "zh_Hans"},
      {"", "de-CH", "en_US"},
      {"", "pt", "pt_BR"},
      {"", "FR-fr", "fr_FR"},
      {"", "", "en_US"},
      {"", "zh", "zh_Hans"},
      {"en_GB", "it-IT", "it_IT"},
      // A host locale written another way is read as the system's would be, and wins over it.
      {"zh_CN", "it-IT", "zh_Hans"},
      {"zh_TW", "", "zh_Hant"},
      {"fr", "de-DE", "fr_FR"},
      {"ja-JP", "", "ja_JP"},
      {"de", "en-US", "de_DE"},
      {"KO_kr", "", "ko_KR"},
      {"de-CH", "pt-BR", "pt_BR"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orvel::i18n::ChooseCatalog(c.host, c.os), c.want) << c.host << "/" << c.os;
  }
}

TEST(CatalogChoice, SdkCatalogFromHostLocale) {
  struct Case {
    const char* locale;
    const char* want;
  } cases[] = {
      {"", "en_US"},        {"en_US", "en_US"},   {"fr_FR", "fr_FR"}, {"pt_PT", "pt_BR"},
      {"zh_TW", "zh_Hant"}, {"zh_CN", "zh_Hans"}, {"ja", "ja_JP"},    {"xx_YY", "en_US"},
  };
  for (const auto& c : cases) EXPECT_EQ(sdk::i18n::SdkCatalogFor(c.locale), c.want) << c.locale;
}

}  // namespace
