// A self-signed certificate for 127.0.0.1 and localhost, for serving HTTPS locally.
#pragma once

#include <optional>
#include <string>

namespace adminapi {

// Writes cert.pem and key.pem into `dir`; the error text on failure.
std::optional<std::string> WriteSelfSignedCertificate(const std::string& dir);

}  // namespace adminapi
