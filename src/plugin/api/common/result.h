// A request holder for the operations whose answer may be JSON, text or bytes (schemas and
// certificates): it sends one request and sorts the answer by its content type.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "plugin/models/common.h"
#include "sdk/error.h"
#include "sdk/rest/client.h"

namespace orvel::api {

// The answer's bytes as received.
struct Bytes {
  std::string* out;
};
// The answer as text.
struct Text {
  std::string* out;
};
// The answer decoded from JSON text.
using Decoder = std::function<sdk::Status(sdk::json::Source)>;

struct Result {
  std::string JSON;  // the raw body of a JSON answer
  std::variant<std::monostate, Bytes, Text, Decoder> Value;
  models::APIError APIErr;
  sdk::Status Err;

  // Sends `request` with the admin API client's REST client and fills the fields above.
  void DoRequest(sdk::rest::Client& client, const sdk::rest::Request& request);
};

}  // namespace orvel::api
