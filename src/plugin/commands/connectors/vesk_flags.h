// Flag groups that the Vesk sink and source connector commands share, in declaration order.
#pragma once

#include <vector>

#include "sdk/cli/cli.h"

namespace orvel {

// How to reach the queue: queue manager, connection mode, connection names, channel, queue.
std::vector<sdk::cli::Flag> VeskQueueFlags();

// Key and value converters, and whether the message body is a JMS message.
std::vector<sdk::cli::Flag> VeskConverterFlags();

// TLS of the queue connection, then where and how the generated configuration is written.
std::vector<sdk::cli::Flag> VeskTLSAndOutputFlags();

// Appends `more` to `flags`.
void AppendFlags(std::vector<sdk::cli::Flag>& flags, const std::vector<sdk::cli::Flag>& more);

}  // namespace orvel
