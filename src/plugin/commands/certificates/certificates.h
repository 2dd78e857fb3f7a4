// `ov certificates`: downloads the cluster's TLS certificate.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `certificates` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetCertificatesCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
