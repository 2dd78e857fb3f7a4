/*
 * Builds the flag groups that the Vesk connector commands share, each returned as a fresh vector
 * whose help texts are catalog ids, plus a helper that joins groups into one command's flag list.
 */
#include "plugin/commands/connectors/vesk_flags.h"

#include "plugin/commands/definition.h"

namespace orvel {

// Five text flags, which help shows in this order.
std::vector<sdk::cli::Flag> VeskQueueFlags() {
  return {
      TextFlag("vesk-queue-manager", "CONNECTOR_VESK_QUEUE_MANAGER"),
      TextFlag("vesk-connection-mode", "CONNECTOR_VESK_CONNECTION_MODE"),
      TextFlag("vesk-connection-name-list", "CONNECTOR_VESK_CONNECTION_NAME"),
      TextFlag("vesk-channel", "CONNECTOR_VESK_CHANNEL"),
      TextFlag("vesk-queue", "CONNECTOR_VESK_QUEUE"),
  };
}

std::vector<sdk::cli::Flag> VeskConverterFlags() {
  return {
      TextFlag("key-converter", "CONNECTOR_VESK_KEY_CONVERTER"),
      TextFlag("value-converter", "CONNECTOR_VESK_VALUE_CONVERTER"),
      TextFlag("message-body-jms", "CONNECTOR_VESK_MESSAGE_BODY"),
  };
}

// `--json` and `--force` are switches, `--file` takes text, and TraceFlag adds `--trace` at the
// end.
std::vector<sdk::cli::Flag> VeskTLSAndOutputFlags() {
  return {
      TextFlag("ssl-cipher-suite", "CONNECTOR_VESK_SSL_CIPHER_SUITE"),
      TextFlag("ssl-peer-name", "CONNECTOR_VESK_SSL_PEER_NAME"),
      SwitchFlag("json", "CONNECTOR_VESK_JSON_FLAG"),
      TextFlag("file", "CONNECTOR_VESK_FILE_FLAG"),
      SwitchFlag("force", "CONNECTOR_ARG_OVERWRITE"),
      TraceFlag(),
  };
}

// Copies `more` after the existing flags, keeping the order of both. Duplicates are not checked,
// so a flag appended twice is listed twice.
void AppendFlags(std::vector<sdk::cli::Flag>& flags, const std::vector<sdk::cli::Flag>& more) {
  flags.insert(flags.end(), more.begin(), more.end());
}

}  // namespace orvel
