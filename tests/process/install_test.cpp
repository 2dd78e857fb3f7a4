// Installing the plug-in as a user does: `cmake --install` of this build into the host's
// plug-in directory, and the Debian package that CPack makes of it.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "process/harness.h"

namespace testing_orvel {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::size_t CommandCount(const ProcessResult& handshake) {
  auto meta = json::parse(handshake.out, nullptr, false);
  return meta.is_discarded() ? 0 : meta["Commands"].size();
}

struct InstallCase {
  std::string name;
  // Environment of the install, directories relative to the test's root.
  std::map<std::string, std::string> env;
  std::string prefix;     // --prefix, relative to the root; none when empty
  std::string configDir;  // where the plug-in must land: its host configuration directory
  std::vector<std::string> existing{};  // directories that exist before the install
};

class Install : public testing::TestWithParam<InstallCase> {};

// The install goes where the plug-in itself, run in the same environment, finds the host's
// configuration; and the stand-in host, with no plug-in beside it, finds it there as well.
TEST_P(Install, PutsThePluginInTheHostConfigurationDirectory) {
  const InstallCase& c = GetParam();
  TempHome home;
  const fs::path root = home.root();
  std::map<std::string, std::string> env{{"PATH", home.env.at("PATH")}};
  for (const auto& [k, v] : c.env) env[k] = (root / v).string();
  for (const auto& dir : c.existing) fs::create_directories(root / dir);
  std::vector<std::string> args{"--install", TOOLS_DIR};
  if (!c.prefix.empty()) args.insert(args.end(), {"--prefix", (root / c.prefix).string()});

  auto install = testing_orvel::Run(CMAKE_COMMAND, args, env);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const fs::path configDir = root / c.configDir;
  const fs::path plugin = configDir / "plugins" / "orvel" / "orvel";
  ASSERT_TRUE(fs::exists(plugin)) << install.out;
  EXPECT_EQ(fs::status(plugin.parent_path()).permissions(), fs::perms::owner_all);

  // A public-cloud host configuration there: the handshake offers that mode's 14 commands.
  std::ofstream(configDir / "config.json") << R"({"CloudName": "hoxa"})";
  if (!c.prefix.empty()) env["HOXA_CONFIG_HOME"] = configDir.string();
  auto handshake = testing_orvel::Run(plugin.string(), {"SendMetadata"}, env);
  ASSERT_EQ(handshake.status, 0) << handshake.err;
  EXPECT_EQ(CommandCount(handshake), 14u) << handshake.out;

  fs::create_directories(root / "host");
  fs::copy_file(fs::path(TOOLS_DIR) / "hostcli", root / "host" / "hoxa");
  auto help = testing_orvel::Run((root / "host" / "hoxa").string(), {"help"}, env);
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_THAT(help.out, testing::HasSubstr("   topic-delete-records "));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Install,
    testing::Values(
        InstallCase{
            "Prefix", {{"HOME", "home"}, {"HOXA_CONFIG_HOME", "elsewhere"}}, "stage", "stage"},
        InstallCase{"HoxaConfigHome", {{"HOME", "home"}, {"HOXA_CONFIG_HOME", "cfg"}}, "", "cfg"},
        InstallCase{"HomeWithHoxa", {{"HOME", "home"}}, "", "home/.hoxa", {"home/.hoxa"}},
        InstallCase{"HomeWithoutHoxa", {{"HOME", "home"}}, "", "home/.verdane"},
        InstallCase{"HoxaHomeBeforeHome",
                    {{"HOME", "home"}, {"HOXA_HOME", "hx"}},
                    "",
                    "hx/.verdane",
                    {"home/.hoxa"}}),
    [](const auto& info) { return info.param.name; });

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The package names of a Depends field ("a (>= 1), b | c, d").
std::set<std::string> DependencyNames(const std::string& depends) {
  std::set<std::string> names;
  std::istringstream in(depends);
  for (std::string word; in >> word;) {
    if (word.front() == '(' || word.back() == ')' || word == "|") continue;
    if (word.back() == ',') word.pop_back();
    names.insert(word);
  }
  return names;
}

// The package CPack makes of this build, in `home`.
fs::path BuildPackage(const TempHome& home) {
  const fs::path out = home.root() / "out";
  auto cpack = testing_orvel::Run(
      CPACK_COMMAND,
      {"--config", std::string(TOOLS_DIR) + "/CPackConfig.cmake", "-B", out.string()}, home.env);
  EXPECT_EQ(cpack.status, 0) << cpack.out << cpack.err;
  return out / "orvel_1.0.0_amd64.deb";
}

// Every library the executable links is declared as a dependency (by its Debian package), and
// so is libcurl, which it opens only at run time; the unpacked executable answers the handshake;
// the post-install script tells where the host looks for it.
TEST(Package, DeclaresWhatTheExecutableNeedsAndRunsUnpacked) {
  TempHome home;
  const fs::path deb = BuildPackage(home);
  ASSERT_TRUE(fs::exists(deb));

  auto depends = RunInstalled("dpkg-deb", "dpkg", {"-f", deb.string(), "Depends"}, home.env);
  ASSERT_EQ(depends.status, 0) << depends.err;
  auto declared = DependencyNames(depends.out);
  EXPECT_TRUE(declared.contains("libcurl4")) << depends.out;

  const fs::path root = home.root() / "root";
  ASSERT_EQ(RunInstalled("dpkg-deb", "dpkg", {"-x", deb.string(), root.string()}, home.env).status,
            0);
  const fs::path plugin = root / "usr" / "lib" / "orvel" / "orvel";
  // The libraries it names itself: those they need in turn are their packages' to declare.
  auto dynamic = RunInstalled("readelf", "binutils", {"-d", plugin.string()}, home.env);
  ASSERT_EQ(dynamic.status, 0) << dynamic.err;
  int libraries = 0;
  for (const auto& line : Lines(dynamic.out)) {
    if (line.find("(NEEDED)") == std::string::npos) continue;
    std::size_t open = line.find('[');
    std::string soname = line.substr(open + 1, line.find(']') - open - 1);
    auto owners = RunInstalled("dpkg", "dpkg", {"-S", "*/" + soname}, home.env);
    std::set<std::string> packages;
    for (const auto& owner : Lines(owners.out)) packages.insert(owner.substr(0, owner.find(':')));
    EXPECT_TRUE(std::ranges::any_of(packages, [&](auto& p) { return declared.contains(p); }))
        << soname << " comes from " << owners.out << " but Depends is " << depends.out;
    ++libraries;
  }
  EXPECT_GT(libraries, 0) << dynamic.out;

  auto handshake = testing_orvel::Run(plugin.string(), {"SendMetadata"}, home.env);
  ASSERT_EQ(handshake.status, 0) << handshake.err;
  EXPECT_EQ(CommandCount(handshake), 38u) << handshake.out;

  auto postinst = RunInstalled("dpkg-deb", "dpkg", {"-I", deb.string(), "postinst"}, home.env);
  EXPECT_THAT(postinst.out, testing::HasSubstr("/usr/lib/orvel/orvel"));
  EXPECT_THAT(postinst.out, testing::HasSubstr("\"plugins/orvel/\" in its configuration"));
  EXPECT_THAT(postinst.out, testing::HasSubstr("\n  /usr/lib/orvel/link-plugin\n"));
}

// Debian's own checker finds nothing to fault: no error, no warning (and no override hides
// one). Its errors caught a missing copyright file and a maintainer at localhost.
TEST(Package, PassesLintian) {
  TempHome home;
  const fs::path deb = BuildPackage(home);
  ASSERT_TRUE(fs::exists(deb));
  auto lintian =
      RunInstalled("lintian", "lintian", {"--fail-on", "error,warning", deb.string()}, home.env);
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
  for (const auto& line : Lines(lintian.out)) {
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
  }
  auto contents = RunInstalled("dpkg-deb", "dpkg", {"-c", deb.string()}, home.env);
  EXPECT_THAT(contents.out, testing::HasSubstr("./usr/share/doc/orvel/copyright\n"));
  EXPECT_THAT(contents.out, testing::HasSubstr("./usr/share/doc/orvel/changelog.gz\n"));
}

// The package's link command puts the link where the plug-in finds its host's configuration,
// making only that directory: a user whose host lives in ~/.verdane gets no ~/.hoxa, which
// would take the host's place. Removal names the settings it leaves.
TEST(Package, LinkCommandUsesTheDirectoryTheHostUses) {
  TempHome home;
  const fs::path deb = BuildPackage(home);
  const fs::path unpacked = home.root() / "unpacked";
  ASSERT_EQ(
      RunInstalled("dpkg-deb", "dpkg", {"-x", deb.string(), unpacked.string()}, home.env).status,
      0);
  const std::string link = (unpacked / "usr/lib/orvel/link-plugin").string();
  struct Case {
    std::map<std::string, std::string> env;  // directories relative to the case's root
    std::vector<std::string> existing;
    std::string configDir;
  } cases[] = {
      {{{"HOME", "home"}}, {"home/.verdane"}, "home/.verdane"},
      {{{"HOME", "home"}}, {}, "home/.verdane"},
      {{{"HOME", "home"}}, {"home/.hoxa", "home/.verdane"}, "home/.hoxa"},
      {{{"HOME", "home"}, {"HOXA_CONFIG_HOME", "cfg"}}, {"home/.hoxa"}, "cfg"},
      {{{"HOME", "home"}, {"VERDANE_HOME", "vd"}}, {"home/.hoxa"}, "vd/.verdane"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path root = home.root() / std::to_string(++n);
    SCOPED_TRACE(c.configDir);
    std::map<std::string, std::string> env{{"PATH", home.env.at("PATH")}};
    for (const auto& [k, v] : c.env) env[k] = (root / v).string();
    for (const auto& dir : c.existing) fs::create_directories(root / dir);
    const bool hoxaBefore = fs::exists(root / "home/.hoxa");

    auto linked = testing_orvel::Run(link, {}, env);
    ASSERT_EQ(linked.status, 0) << linked.err;
    const fs::path dir = root / c.configDir / "plugins/orvel";
    EXPECT_EQ(fs::read_symlink(dir / "orvel"), "/usr/lib/orvel/orvel");
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::exists(root / "home/.hoxa"), hoxaBefore);
    EXPECT_EQ(testing_orvel::Run(link, {}, env).status, 0) << "linking again replaces the link";

    std::ofstream(dir / "config.json") << "{}";
    auto removed = testing_orvel::Run(link, {"--remove"}, env);
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(fs::is_symlink(dir / "orvel"));
    EXPECT_THAT(removed.out, testing::HasSubstr("Left behind: " + (dir / "config.json").string()));
  }
}

}  // namespace
}  // namespace testing_orvel
