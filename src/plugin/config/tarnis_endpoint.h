// The private platform's address ("APIEndpoint" of its configuration), checked once for every
// command that reaches the platform itself.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "sdk/error.h"

namespace orvel::config {

// The platform's address as configured, and its host without the port, which is where a
// release's node ports are reached as well.
struct TarnisEndpoint {
  std::string text;
  std::string host;  // empty for an address without "//" authority
};

// The configured value when it is a URL; the error says why not, with any credentials in the
// address hidden.
sdk::Expected<TarnisEndpoint> ParseTarnisEndpoint(const nlohmann::json& value);

}  // namespace orvel::config
