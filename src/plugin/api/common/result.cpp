/*
 * Sends one request for the schema and certificate operations and sorts the answer into whatever
 * form the caller chose in Value. DoRequest points the success body at the caller's string for
 * Bytes, or at a local buffer otherwise, and points an error body at APIErr. It logs the headers
 * and body with credentials masked, then sets Err. A transport error comes first, then a bad
 * Content-Length, then an unsupported content type, then the server's failure, and only then a
 * decode error. The helpers above it format headers for the log, parse the length and read the
 * first value of a header.
 */
#include "plugin/api/common/result.h"

#include <charconv>
#include <cstdint>

#include "plugin/api/api_client.h"
#include "plugin/i18n/i18n.h"
#include "plugin/ovlog/ovlog.h"
#include "sdk/json/json.h"
#include "sdk/trace/trace.h"

namespace orvel::api {
namespace {

// "map[Content-Type:[application/json] X:[a b]]", the way the log has always shown headers;
// the values of credential headers are masked as in the request trace.
std::string FormatHeader(const sdk::rest::Header& header) {
  // The prefix "map[" is four characters long, so a space is added only before the second and
  // later headers. For example {A:[x], B:[y,z]} gives "map[A:[x] B:[y z]]".
  std::string out = "map[";
  for (const auto& [name, values] : header) {
    if (out.size() > 4) out += ' ';
    out += name + ":[";
    bool secret = sdk::trace::IsSecretHeader(name);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // For a credential header, each value is replaced by the hidden marker. The number of values
      // still shows.
      out += (i ? " " : "") + (secret ? std::string(sdk::trace::kPrivateDataHidden) : values[i]);
    }
    out += ']';
  }
  return out + "]";
}

sdk::Expected<std::int32_t> ParseContentLength(std::string_view text) {
  std::int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must parse into an int32. For example "" fails, "12a" fails because parsing
  // stops at 'a', and a number too large for int32 fails on the range error.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return sdk::Error{"parsing \"" + sdk::rest::Excerpt(text) + "\": invalid syntax"};
  }
  return n;
}

std::string HeaderValue(const sdk::rest::Header& header, std::string_view name) {
  auto it = header.find(name);
  // A missing header, or one with no values, gives "".
  return it == header.end() || it->second.empty() ? "" : it->second.front();
}

// This is used only for the log line. A Decoder and the empty state both show as "record".
const char* KindOf(const std::variant<std::monostate, Bytes, Text, Decoder>& value) {
  if (std::holds_alternative<Bytes>(value)) return "bytes";
  if (std::holds_alternative<Text>(value)) return "text";
  return "record";
}

}  // namespace

void Result::DoRequest(sdk::rest::Client& client, const sdk::rest::Request& request) {
  std::string local;
  // For Bytes, the body is written straight into the caller's string. Otherwise it lands in
  // `local`, which lasts only for this call.
  std::string& buffer = std::holds_alternative<Bytes>(Value) ? *std::get<Bytes>(Value).out : local;
  sdk::rest::Target success;
  success.buffer = &buffer;
  auto result = client.Do(request, success, sdk::rest::Into(APIErr));
  if (result.error) {
    Err = result.error;
    ovlog::Errorf("Error : %s", Err->message);
    // A transport error ends the call before any header, length or type is looked at.
    return;
  }
  const sdk::rest::Response& response = result.response;
  ovlog::Infof("Response Headers: %s", FormatHeader(response.header));
  ovlog::Infof("Result %d:%s", response.statusCode, sdk::trace::MaskSecrets(buffer));

  // The error body wins; a failure status without one is still a failure.
  sdk::Status failure = ErrorFor(APIErr, result);
  // The caller wants no body, so the outcome is just the server's status.
  if (std::holds_alternative<std::monostate>(Value)) {
    Err = failure;
    return;
  }
  // An answer without Content-Length gives "" here, which fails parsing. That error then replaces
  // any server failure.
  auto length = ParseContentLength(HeaderValue(response.header, "Content-Length"));
  if (!length) {
    ovlog::Errorf("Error parsing content-length header : %s", length.error().message);
    Err = length.error();
    return;
  }
  // An empty body leaves Value untouched.
  if (*length == 0) {
    Err = failure;
    return;
  }
  std::string type = HeaderValue(response.header, "Content-Type");
  if (type.find("text/plain") != std::string::npos ||
      type.find("application/octet-stream") != std::string::npos) {
    // A Bytes caller already has the body through the buffer. A Decoder caller gets nothing here.
    if (auto* text = std::get_if<Text>(&Value)) *text->out = buffer;
    Err = failure;
  } else if (type.find("application/json") != std::string::npos) {
    ovlog::Infof("Type : %s", KindOf(Value));
    // The raw JSON body is kept for every kind of Value.
    JSON = buffer;
    if (auto* text = std::get_if<Text>(&Value)) {
      *text->out = buffer;
      Err = failure;
    } else if (auto* decode = std::get_if<Decoder>(&Value)) {
      sdk::Status decoded = (*decode)(buffer);
      // A server failure takes precedence over a decode error.
      Err = failure ? failure : decoded;
    } else {
      Err = failure;
    }
  } else {
    // Any other content type, including none at all, gives this error even if the status was a
    // failure.
    Err = sdk::Error{T("UNSUPPORTED_CONTENT_TYPE", {{"ContentType", type}})};
  }
}

}  // namespace orvel::api
