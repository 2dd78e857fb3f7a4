/*
 * Carries out `CommandTest`: the constructor seeds a temporary home with private-mode host
 * settings, a private access token and the admin address, and points TARNIX_HOME at its tarnix
 * folder. The setters rewrite single files in that home. `Run` builds a plug-in context from the
 * home on each call, loads catalogs for its locale, then runs the command table on buffered
 * streams. Tests must therefore write configuration before calling `Run`. The destructor unloads
 * the catalogs so no language state passes to the next test.
 */
#include "command_fixture.h"

#include <sstream>

#include "plugin/dispatch.h"
#include "plugin/i18n/i18n.h"
#include "plugin/orvel_plugin.h"
#include "sdk/authentication/iam_token.h"
#include "sdk/i18n/i18n.h"
#include "sdk/plugin/plugin_context.h"

namespace testing_orvel {
namespace {

using testing_support::WriteFile;

// Standard Base64 turned URL-safe by mapping '+' to '-' and '/' to '_', cut at the first '=' to
// drop padding. For example "a" becomes "YQ==" and then "YQ". With no padding, `find` returns npos
// and `substr` keeps the whole string.
std::string Base64URL(std::string_view text) {
  std::string out = sdk::authentication::Base64Encode(text);
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return out.substr(0, out.find('='));
}

}  // namespace

// Three dot-joined parts like a JWT: a header with "alg":"none", a payload holding only exp, and
// the literal "x" as the last part.
std::string LongLivedIAMToken() {
  return "Bearer " + Base64URL(R"({"alg":"none"})") + "." + Base64URL(R"({"exp":4102444800})") +
         ".x";
}

StubResponse JSONBody(const nlohmann::json& body, int status) {
  return {.status = status, .body = body.dump()};
}

std::string Failure(const std::string& message) { return "FAILED\n" + message + "\n\n"; }

// `tarnixHome_` reads `home_.path()` during initialization, which works because `home_` is
// declared before it in the class.
CommandTest::CommandTest()
    : iamToken(LongLivedIAMToken()),
      tarnixHome_("TARNIX_HOME", (home_.path() / "tarnix").string()) {
  HostConfig({{"CloudName", ""}});
  PrivateConfig({{"access-token", "tok"}});
  StoreSettings({{"api-url", kAdminURL}});
}

CommandTest::~CommandTest() {
  // The next test starts without catalogs, as a process would.
  orvel::i18n::Unload();
  sdk::i18n::UseHostLocale("");
}

void CommandTest::HostConfig(const nlohmann::json& config) {
  WriteFile(home_.path() / "hoxa" / "config.json", config.dump());
}

void CommandTest::PublicMode() { HostConfig({{"CloudName", "hoxa"}, {"IAMToken", iamToken}}); }

void CommandTest::PrivateConfig(const nlohmann::json& tarnix, const nlohmann::json& config) {
  WriteFile(home_.path() / "tarnix" / "tarnix.json", tarnix.dump());
  // A null second argument still writes "{}", so both private files always exist and hold a JSON
  // object.
  WriteFile(home_.path() / "tarnix" / "config.json", config.is_null() ? "{}" : config.dump());
}

void CommandTest::StoreSettings(const nlohmann::json& settings) {
  WriteFile(home_.path() / "hoxa" / "plugins" / "orvel" / "config.json", settings.dump());
}

CommandTest::Ran CommandTest::Run(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  // What main and the SDK's start do for a command line, without ending the process.
  sdk::plugin::PluginContext context(home_.path() / "hoxa", "orvel", [&err](const sdk::Error& e) {
    err << "configuration error: " << e.message << "\n";
  });
  // Catalogs are loaded before `CommandDefinitions` runs, so the usage and description texts the
  // table looks up follow the configured locale.
  EXPECT_FALSE(orvel::i18n::Init(context.Locale()));
  EXPECT_FALSE(sdk::i18n::UseHostLocale(context.Locale()));
  sdk::terminal::UI ui(in, out, err, false);
  int status =
      orvel::RunCommandLine(ui, context, orvel::CommandDefinitions(context), args, out, err);
  // Runs after every command line, before the buffers are read, matching what happens when a
  // process ends.
  orvel::CleanUp();
  return {status, out.str(), err.str()};
}

}  // namespace testing_orvel
