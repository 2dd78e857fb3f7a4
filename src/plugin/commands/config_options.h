// The `--config` option syntax shared by the commands that change configuration entries:
// each option holds assignments KEY=VALUE separated by ";" (KEY alone when resetting), with
// no quoting or trimming; options add up and the last assignment of a key wins. Also the key
// tables that some of those commands accept, and small helpers of the configuration displays.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/api/client.h"
#include "plugin/config/config.h"
#include "plugin/models/common.h"
#include "sdk/cli/cli.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"

namespace orvel {

using ConfigKeys = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 24> kPrivateTopicKeys = {
    "cleanup.policy",
    "compression.type",
    "delete.retention.ms",
    "file.delete.delay.ms",
    "flush.messages",
    "flush.ms",
    "follower.replication.throttled.replicas",
    "index.interval.bytes",
    "leader.replication.throttled.replicas",
    "max.message.bytes",
    "message.format.version",
    "message.timestamp.difference.max.ms",
    "message.timestamp.type",
    "min.cleanable.dirty.ratio",
    "min.compaction.lag.ms",
    "min.insync.replicas",
    "preallocate",
    "retention.bytes",
    "retention.ms",
    "segment.bytes",
    "segment.index.bytes",
    "segment.jitter.ms",
    "segment.ms",
    "unclean.leader.election.enable",
};

// The public cloud lets users tune only these.
inline constexpr std::array<std::string_view, 6> kPublicTopicKeys = {
    "cleanup.policy", "retention.ms", "retention.bytes",
    "segment.bytes",  "segment.ms",   "segment.index.bytes",
};

inline constexpr std::array<std::string_view, 3> kEntityKeys = {
    "request_percentage", "producer_byte_rate", "consumer_byte_rate"};

// The topic keys valid under the CLI name: the public set for a public cloud name.
ConfigKeys topicConfigKeys(std::string_view cliName);

// The CLI name that chooses the key table and fills the hint of an unknown key: the one the
// host announces, else (a host that announces none) the one its mode shows in help.
std::string hostCLIName(sdk::plugin::PluginContext& context);

// The `--config` texts as a map, any key accepted. With `reset` every assignment (KEY or
// KEY=...) stores its key with an empty value; otherwise each must be exactly KEY=VALUE. The
// error text is ready to print and names the whole option that holds the first bad assignment.
sdk::Expected<api::ConfigMap> parseConfigs(const std::vector<std::string>& configs, bool reset);

// As parseConfigs, but every key must be in `keys`; an unknown key's error points the user to
// `cliName ov help command`.
sdk::Expected<api::ConfigMap> parseAndValidateConfigs(std::string_view command,
                                                      const std::vector<std::string>& configs,
                                                      ConfigKeys keys, bool reset,
                                                      std::string_view cliName);

// The text for "{{.ConfigKeys}}" in help: each key after a line break and three tabs.
std::string usageConfigKeys(ConfigKeys keys);

// The value of the first entry named exactly `name`; empty when there is none.
std::string findConfig(const std::vector<models::ConfigDetail>& configs, std::string_view name);

// "true" or "false".
std::string asBooleanString(bool flag);

// The broker a command acts on: --broker when given (or when there is no positional
// argument), else the first positional argument as a decimal integer; -1 when unreadable.
std::int64_t getBrokerId(const sdk::cli::CommandLine& cli, const config::Config& settings);

}  // namespace orvel
