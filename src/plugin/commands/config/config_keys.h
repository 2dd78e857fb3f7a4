// The configuration keys that `--config` accepts for topics and for client/user quotas, and
// the listing of them that the commands' help shows.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace orvel {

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
std::span<const std::string_view> TopicConfigKeys(std::string_view cliName);

// The text for "{{.ConfigKeys}}" in help: each key after a line break and three tabs.
std::string UsageConfigKeys(std::span<const std::string_view> keys);

}  // namespace orvel
