/*
 * Exchanges a refresh token for new tokens at the identity service. RequestToken posts the
 * refresh-token grant as a form, and authenticates the client with a Basic header built from
 * DeploymentClientCredentials' id and secret. A 2xx answer is decoded into TokenResponse. Any
 * other status becomes an Error: through RemoteError from the service's JSON error body when that
 * body carries a code, or from an excerpt of the raw body otherwise.
 */
#include "sdk/authentication/iam_refresh.h"

#include <fmt/format.h>

#include "sdk/authentication/iam_token.h"
#include "sdk/configuration/config_helpers.h"
#include "sdk/i18n/i18n.h"
#include "sdk/json/record.h"
#include "sdk/rest/client.h"

namespace sdk::authentication {
namespace {

// The identity service's error body.
struct RemoteErrorBody {
  std::string errorCode, errorMessage, errorDetails;

  // The key-to-member map json::Decode uses for this body.
  static constexpr auto JSONFields() {
    return std::tuple{json::Field{"errorCode", &RemoteErrorBody::errorCode},
                      json::Field{"errorMessage", &RemoteErrorBody::errorMessage},
                      json::Field{"errorDetails", &RemoteErrorBody::errorDetails}};
  }
};

// The identity service's error body, when it carries an error code.
Error RemoteError(int status, const std::string& body) {
  auto remote = json::Decode<RemoteErrorBody>(body);
  // The details are shown in preference to the message; one specific code gets its own shorter
  // translated text.
  if (remote && !remote->errorCode.empty()) {
    std::string text =
        rest::Excerpt(remote->errorDetails.empty() ? remote->errorMessage : remote->errorDetails);
    if (remote->errorCode == "VDNIM0407E") return Error{i18n::T("Invalid token: ") + text};
    return Error{
        i18n::T("Remote server error. Status code: {{.StatusCode}}, error code: {{.ErrorCode}}, "
                "message: {{.Message}}",
                {{"StatusCode", std::to_string(status)},
                 {"ErrorCode", rest::Excerpt(remote->errorCode)},
                 {"Message", text}})};
  }
  // Without a decodable body carrying a code, an excerpt of the raw body is shown.
  return Error{fmt::format("Error response from server. Status code: {}; message: {}", status,
                           rest::Excerpt(body))};
}

}  // namespace

ClientCredentials DeploymentClientCredentials() {
  std::string id = configuration::FirstEnv({"IAM_CLIENT_ID"});
  std::string secret = configuration::FirstEnv({"IAM_CLIENT_SECRET"});
  // Each value falls back on its own, so an id from the environment may pair with the built-in
  // secret.
  return {id.empty() ? IAM_CLIENT_ID : id, secret.empty() ? IAM_CLIENT_SECRET : secret};
}

Expected<TokenResponse> RequestToken(const std::string& endpoint, const std::string& refreshToken,
                                     const ClientCredentials& client, long timeoutSeconds) {
  rest::Request request{
      .method = "POST",
      .url = endpoint + "/identity/token",
      .header = {{"Authorization", {"Basic " + Base64Encode(client.id + ":" + client.secret)}},
                 {"Accept", {"application/json"}}},
      .query = {},
      .form = {{"grant_type", {"refresh_token"}},
               {"refresh_token", {refreshToken}},
               {"response_type", {"cloud_iam"}}},
      .body = {}};
  // A plain client: no trace (the exchange carries secrets), normal TLS checks; the host's time
  // limit, as every request has.
  rest::Client http(rest::Options{.timeoutSeconds = timeoutSeconds});
  std::string body;
  auto result = http.Do(request, rest::Target{.buffer = &body, .decode = nullptr});
  int status = result.response.statusCode;
  // Within 2xx a transport error still wins, and an empty body is an error rather than an empty
  // record.
  if (status >= 200 && status <= 299) {
    if (result.error) return *result.error;
    if (body.empty()) return Error{"empty response body"};
    return json::Decode<TokenResponse>(body);
  }
  // Status 0 means no HTTP response arrived.
  if (status == 0) return result.error.value_or(Error{"no response from the identity service"});
  return RemoteError(status, result.response.body);
}

}  // namespace sdk::authentication
