#include "plugin/dispatch.h"

#include <fmt/format.h>

#include "plugin/api/new_client.h"
#include "plugin/config/config.h"
#include "plugin/i18n/i18n.h"
#include "plugin/mode.h"
#include "plugin/ovlog/ovlog.h"
#include "plugin/token_check.h"
#include "sdk/json/json.h"

namespace orvel {
namespace {

// `text` with each byte that is not part of UTF-8 shown as \xNN.
std::string shownBytes(std::string_view text) {
  std::string shown;
  for (;;) {
    const std::size_t valid = sdk::json::UTF8Prefix(text);
    shown.append(text.substr(0, valid));
    if (valid == text.size()) return shown;
    shown += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[valid]));
    text.remove_prefix(valid + 1);
  }
}

// Names and values go to the server as UTF-8, in a path percent-encoded byte by byte but in a
// JSON body with U+FFFD for each bad byte: one name could create one topic and delete another.
// Only a local file's name may be any bytes.
bool valuesAreUTF8(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli) {
  std::vector<std::string> values = cli.Args();
  for (const sdk::cli::FlagDefinition& flag : cli.command().flags) {
    if (flag.LongName() == "file") continue;
    for (std::string& value : cli.StringList(flag.LongName())) values.push_back(std::move(value));
  }
  for (const std::string& value : values) {
    if (sdk::json::IsUTF8(value)) continue;
    ui.FailedUsage(T("VALUE_NOT_UTF8", {{"Value", shownBytes(value)}}));
    return false;
  }
  return true;
}

}  // namespace

int Dispatch(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context, Implementation run,
             const sdk::cli::CommandLine& cli) {
  if (cli.AppName().empty() || cli.command().name.empty()) {
    std::string first = cli.Args().empty() ? "" : cli.Args()[0];
    ui.Failed(T("COMMAND_NOT_REGISTERED", {{"Command", first}, {"App", cli.AppName()}}));
    return 1;
  }
  return run(ui, context, cli);
}

int RunAdminCommand(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
                    const sdk::cli::CommandLine& cli,
                    void (*run)(const Collaborators&, const sdk::cli::CommandLine&)) {
  if (!valuesAreUTF8(ui, cli)) return 0;
  const config::Config settings = config::GetConfig(cli, context.PluginConfig());
  if (context.ConfigurationError()) return 1;  // reported where it was found
  if (settings.APIURL.empty()) {
    // No error stands behind an address never stored; say what is missing instead.
    ui.Failed(T("CONFIG_PROBLEM", {{"Error", T("INIT_NO_OV_ENDPOINT")}}));
    return 0;
  }
  if (IsPublicName(context.CloudName())) {
    if (!CheckAndRefreshToken(ui, context)) return 1;
  } else if (!LoadPrivateConfiguration(ui)) {
    return 1;
  }
  auto client = api::NewAPIClientFromConfig(settings.APIURL, context);
  run(Collaborators{ui, *client, context, settings}, cli);
  return 0;
}

bool LoadPrivateConfiguration(sdk::terminal::UI& ui) {
  if (auto err = config::LoadTarnisConfig()) {
    ui.Failed(T("TARNIS_CONFIG_PROBLEM", {{"Error", err->message}}));
    return false;
  }
  return true;
}

void CleanUp() {
  ovlog::Flush();
  api::CloseTrace();
}

}  // namespace orvel
