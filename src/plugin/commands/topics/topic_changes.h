// Steps the topic-changing commands share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/api/client.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// The topic configuration entries of the `--config` texts, every key checked against the
// topic keys of the host's mode; nothing after printing why they cannot be used.
std::optional<api::ConfigMap> ParseTopicConfigs(sdk::terminal::UI& ui,
                                                sdk::plugin::PluginContext& context,
                                                std::string_view command,
                                                const std::vector<std::string>& configs,
                                                bool reset);

// The success line `id` with the topic's name in the entity-name colour.
std::string TopicDone(std::string_view id, const std::string& name);

}  // namespace orvel
