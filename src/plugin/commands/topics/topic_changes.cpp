/*
 * Helpers shared by the topic-changing commands. ParseTopicConfigs checks `--config` entries
 * against the topic keys of the host's mode and prints a usage failure when they cannot be used.
 * TopicDone builds the success line.
 */
#include "plugin/commands/topics/topic_changes.h"

#include "plugin/commands/config_options.h"
#include "plugin/i18n/i18n.h"
#include "sdk/terminal/color.h"

namespace orvel {

std::optional<api::ConfigMap> ParseTopicConfigs(sdk::terminal::UI& ui,
                                                sdk::plugin::PluginContext& context,
                                                std::string_view command,
                                                const std::vector<std::string>& configs,
                                                bool reset) {
  // The host's CLI name decides which topic keys are accepted, and the parser receives the same
  // name.
  const std::string cliName = hostCLIName(context);
  auto parsed = parseAndValidateConfigs(command, configs, topicConfigKeys(cliName), reset, cliName);
  // On success the parsed map is returned. On failure the parser's message is embedded in the
  // usage failure.
  if (parsed) return *parsed;
  ui.FailedUsage(T("PARSING_CONFIGS_FAILED", {{"Error", parsed.error().message}}));
  return std::nullopt;
}

std::string TopicDone(std::string_view id, const std::string& name) {
  return T(id, {{"TopicName", sdk::terminal::EntityNameColor(name)}});
}

}  // namespace orvel
