/*
 * Picks the topic key table for a CLI name and renders a key list as help text, one indented key
 * per line.
 */
#include "plugin/commands/config/config_keys.h"

#include "plugin/mode.h"

namespace orvel {

std::span<const std::string_view> TopicConfigKeys(std::string_view cliName) {
  if (IsPublicName(cliName)) return kPublicTopicKeys;
  return kPrivateTopicKeys;
}

std::string UsageConfigKeys(std::span<const std::string_view> keys) {
  std::string text;
  for (std::string_view key : keys) {
    text += "\n\t\t\t";
    text += key;
  }
  return text;
}

}  // namespace orvel
