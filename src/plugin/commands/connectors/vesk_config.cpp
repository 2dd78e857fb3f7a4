/*
 * Holds the steps shared by the Vesk connector commands, called in this order:
 * SetUpConnectorTrace, CommonVeskRequest, the direction's own fields, ReadyToSend, then
 * DeliverVeskConfig with the admin API's answer. Delivery renders the configuration as properties
 * lines or as a JSON document. It then prints the text, or writes it to a file once validateFile
 * has settled the extension, the absolute path and whether writing there may go ahead.
 */
#include "plugin/commands/connectors/vesk_config.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <tuple>

#include "plugin/commands/certificates/output_file.h"
#include "plugin/commands/skeleton.h"
#include "plugin/commands/utils/trace.h"
#include "plugin/i18n/i18n.h"
#include "plugin/ovlog/ovlog.h"
#include "sdk/json/json.h"
#include "sdk/json/record.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// A decimal integer with an optional sign, of at least 1.
bool validTaskCount(std::string_view text) {
  // std::from_chars rejects a leading '+', so one is dropped first; "+-3" keeps it and fails, and
  // a lone "+" also fails.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be consumed and the value at least 1: "3" passes, while "0", "-2", "3x"
  // and "" fail.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && n >= 1;
}

// A value as a properties file reads it back unchanged: JSON's string escapes (backslash,
// line breaks, \uXXXX) are the properties escapes too, and colons, commas, quotes and braces
// inside a value need none.
std::string propertiesValue(const std::string& value) {
  std::string quoted;
  sdk::json::AppendString(quoted, value);
  // Drops the quotes that the JSON string encoding puts around the text.
  std::string escaped = quoted.substr(1, quoted.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    // \" reads back as a quote either way; written plainly it is easier to read.
    if (escaped[i] == '\\' && i + 1 < escaped.size() && escaped[i + 1] == '"') continue;
    out += escaped[i];
    // Copying the character after a backslash along with it keeps escape pairs intact: for the
    // value \" JSON gives \\\" and the output is \\", so the escaped backslash stays and only the
    // quote loses its escape.
    if (escaped[i] == '\\' && i + 1 < escaped.size()) out += escaped[++i];
  }
  return out;
}

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The absolute path to write the configuration to, once nothing stands against writing there;
// none after reporting why not. The extension follows the output format.
std::optional<fs::path> validateFile(sdk::terminal::UI& ui, std::string name, bool json,
                                     bool force) {
  // A given extension must match the output format: "out.json" without --json is refused, and so
  // is "out.properties" with it.
  if ((json && endsWith(name, ".properties")) || (!json && endsWith(name, ".json"))) {
    ui.FailedUsage(T("CONNECTOR_VESK_FLAG_MISSMATCH"));
    return std::nullopt;
  }
  // With no known extension one is added: "out" becomes "out.json" with --json, else
  // "out.properties".
  if (!endsWith(name, ".properties") && !endsWith(name, ".json")) {
    name += json ? ".json" : ".properties";
  }
  ovlog::Infof("File parameter passed to command %s", name);
  auto path = AbsolutePath(name);
  if (!path) {
    ui.Failed(
        T("CONNECTOR_VESK_INVALID_PATH", {{"Filename", name}, {"Error", path.error().message}}));
    return std::nullopt;
  }
  ovlog::Infof("Absolute path for supplied file param: %s", path->string());
  const Params file = {{"Filename", path->string()}};

  std::error_code error;
  const Entry entry = Examine(*path, error);
  // A permission error gets its own message with only the file name; other errors also show the
  // error text.
  if (error == std::errc::permission_denied) {
    ui.Failed(T("CONNECTOR_VESK_PERMISSION_FAILURE", file));
    return std::nullopt;
  }
  if (error) {
    ui.Failed(T("CONNECTOR_VESK_EXISTING_FILE_ERROR",
                {{"Filename", path->string()}, {"Error", error.message()}}));
    return std::nullopt;
  }
  // Only a missing path gets its parent directories created; an existing regular file is
  // overwritten only with --force.
  switch (entry) {
    case Entry::kNothing:
      ovlog::Info("File does not exist. Creating parent directories if required");
      if (auto err = CreateParentDirectories(*path)) {
        ui.Failed(T("CONNECTOR_VESK_FAILED_TO_CREATE_DIR",
                    {{"DirPath", path->parent_path().string()}, {"Error", err->message}}));
        return std::nullopt;
      }
      break;
    case Entry::kDirectory:
      ui.Failed(T("CONNECTOR_VESK_DIRECTORY_PASSED_AS_FILENAME", file));
      return std::nullopt;
    case Entry::kFile:
      if (force) break;
      ui.Failed(T("CONNECTOR_VESK_FILE_ALREADY_EXISTS", file));
      return std::nullopt;
    case Entry::kOther:
      break;  // a device or a pipe: written in place
  }
  return *path;
}

}  // namespace

void SetUpConnectorTrace(const sdk::cli::CommandLine& cli, const config::Config& settings) {
  std::vector<std::string> flags;
  // Traces under "connectors" with the long names of every flag the command defines.
  for (const sdk::cli::FlagDefinition& flag : cli.command().flags) flags.push_back(flag.LongName());
  SetUpTrace(cli, settings, "connectors", flags);
}

models::VeskConnectorConfigRequest CommonVeskRequest(const config::Config& settings) {
  models::VeskConnectorConfigRequest r;
  r.MaxTasks = settings.MaxTasks;
  r.VeskQM = settings.VeskQM;
  r.VeskConnectionMode = settings.VeskConnectionMode;
  r.VeskConnectionName = settings.VeskConnectionName;
  r.VeskChannel = settings.VeskChannel;
  r.VeskQueue = settings.VeskQueue;
  r.KeyConverter = settings.KeyConverter;
  r.ValueConverter = settings.ValueConverter;
  r.MessageBodyJMS = settings.MessageBodyJMS;
  r.SSLCipherSuite = settings.SSLCipherSuite;
  r.SSLPeerName = settings.SSLPeerName;
  return r;
}

bool ReadyToSend(sdk::terminal::UI& ui, const std::string& maxTasks,
                 const std::vector<std::string>& missing) {
  // Max tasks is checked first, so a bad value is reported on its own even when details are also
  // missing.
  if (!validTaskCount(maxTasks)) {
    ui.FailedUsage(T("CONNECTOR_VESK_INVALID_VALUE_FOR_MAX_TASKS"));
    return false;
  }
  if (missing.empty()) return true;
  // A header line, then one translated line per missing catalog id, in list order.
  std::string message = T("CONNECTOR_VESK_MISSING_FLAGS") + "\n";
  for (const std::string& id : missing) message += T(id) + "\n";
  ui.FailedUsage(message);
  return false;
}

std::string PropertiesText(models::VeskConnectorConfigResponse config,
                           const std::string& connectionNames) {
  // The connection names are written as given on the command line, in place of the value in the
  // answer.
  config.VeskConnectionName = connectionNames;
  std::string text;
  auto line = [&](const auto& field) {
    const std::string& value = config.*(field.member);
    // Fields marked omit-empty are left out when empty; lines are joined by "\n", with none after
    // the last.
    if ((field.flags & sdk::json::kOmitEmpty) && value.empty()) return;
    if (!text.empty()) text += '\n';
    text += std::string(field.key) + "=" + propertiesValue(value);
  };
  // Visits the response's JSON field list in declared order, so the properties keys follow that
  // order and use the JSON key names.
  std::apply([&](const auto&... f) { (line(f), ...); },
             models::VeskConnectorConfigResponse::JSONFields());
  return text;
}

std::string JSONText(const models::VeskConnectorConfigResponse& config) {
  models::VeskConnectorJSONResponse document{config.Name, config};
  // The nested copy of the name is cleared, so its value stands only in the top-level field.
  document.Config.Name.clear();
  return sdk::json::Encode(document);
}

void DeliverVeskConfig(sdk::terminal::UI& ui, const config::Config& settings,
                       const sdk::Expected<models::VeskConnectorConfigResponse>& generated) {
  // A failed request is reported, and nothing is printed or written.
  if (!generated) return FailedRequest(ui, generated.error());
  const std::string text = settings.Json ? JSONText(*generated)
                                         : PropertiesText(*generated, settings.VeskConnectionName);
  // Without --file the text goes to the terminal.
  if (settings.File.empty()) {
    ui.Say(text);
    return ui.Ok();
  }
  auto path = validateFile(ui, settings.File, settings.Json, settings.Force);
  if (!path) return;
  // A write refused for permission gets the permission message; any other failure adds the error
  // text below the file message.
  if (auto failure = WriteOutputFile(*path, text)) {
    if (failure->permissionDenied) {
      return ui.Failed(T("CONNECTOR_VESK_PERMISSION_FAILURE", {{"Filename", path->string()}}));
    }
    return ui.Failed(T("CONNECTOR_VESK_FILE_FAILURE", {{"Filename", path->string()}}) + "\n" +
                     failure->error);
  }
  ui.Ok();
}

}  // namespace orvel
