// Every message id the plug-in's source names has a text in the English catalog, so no user
// ever sees a bare id by mistake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CatalogIds, EveryIdInTheSourceHasAnEnglishText) {
  const fs::path root = SOURCE_DIR;
  std::set<std::string> ids;
  for (const auto& entry :
       nlohmann::json::parse(Read(root / "resources/i18n/plugin/en_US.all.json"))) {
    ids.insert(entry.at("id").get<std::string>());
  }
  // Literals of an id's shape that are no message: environment variables, and three help ids
  // that have no text on purpose (their help shows the id itself).
  const std::set<std::string> notMessages = {
      "TARNIX_HOME",         "TARNIX_TRACE",       "LC_ALL",
      "LC_MESSAGES",         "ORVEL_RESOURCE_IDS", "ORVEL_TEST_RESOURCE_IDS",
      "CONNECTOR_MAX_TASKS", "CONNECTOR_TOPICS",   "CONNECTOR_RECORD_KEY_HEADER"};
  const std::regex idLiteral(R"re("([A-Z][A-Z0-9]*(?:[-_][A-Z0-9]+)+)")re");
  std::size_t seen = 0;
  for (const auto& file : fs::recursive_directory_iterator(root / "src/plugin")) {
    if (!file.is_regular_file()) continue;
    const std::string text = Read(file.path());
    for (std::sregex_iterator it(text.begin(), text.end(), idLiteral), end; it != end; ++it) {
      const std::string id = (*it)[1];
      ++seen;
      if (notMessages.contains(id)) continue;
      EXPECT_TRUE(ids.contains(id)) << id << " in " << file.path();
    }
  }
  EXPECT_GT(seen, 100u) << "the source was not found at " << root;
}

}  // namespace
