// Exchanging a refresh token for a new access token at the identity service.
#pragma once

#include <string>
#include <tuple>

#include "sdk/error.h"
#include "sdk/json/record.h"

namespace sdk::authentication {

struct TokenResponse {
  std::string AccessToken;
  std::string RefreshToken;
  std::string TokenType;

  static constexpr auto JSONFields() {
    return std::tuple{json::Field{"access_token", &TokenResponse::AccessToken},
                      json::Field{"refresh_token", &TokenResponse::RefreshToken},
                      json::Field{"token_type", &TokenResponse::TokenType}};
  }
};

// The OAuth client the host family authenticates as: deployment settings, overridable by
// the environment variables IAM_CLIENT_ID and IAM_CLIENT_SECRET.
struct ClientCredentials {
  std::string id;
  std::string secret;
};
ClientCredentials DeploymentClientCredentials();

// POST ENDPOINT/identity/token with the refresh-token grant, within `timeoutSeconds` (0: no
// limit but the connect and stall limits of every request).
Expected<TokenResponse> RequestToken(const std::string& endpoint, const std::string& refreshToken,
                                     const ClientCredentials& client, long timeoutSeconds);

}  // namespace sdk::authentication
