// Schema registry operations of the admin API client. They report through a Result, whose
// Value the caller chooses, and write what they send to the plug-in log, with the curl
// command that repeats the request by hand (never with the credential).
#include "plugin/api/api_client.h"

#include "plugin/api/common/result.h"
#include "plugin/models/schemas.h"
#include "plugin/ovlog/ovlog.h"
#include "sdk/json/json.h"
#include "sdk/rest/url.h"
#include "sdk/trace/trace.h"

namespace orvel::api {
namespace {

// Schema addresses nest: the collection, one named schema, its versions, one version; names and
// versions are path-escaped so that each stays a single segment.
std::string getSchemasEndpoint(const std::string& endpoint) { return endpoint + "/schemas"; }
std::string getSchemaEndpoint(const std::string& endpoint, const std::string& name) {
  return getSchemasEndpoint(endpoint) + "/" + sdk::rest::PathEscape(name);
}
std::string getSchemaVersionEndpoint(const std::string& endpoint, const std::string& name) {
  return getSchemaEndpoint(endpoint, name) + "/versions";
}
std::string getSchemaSpecificEndpoint(const std::string& endpoint, const std::string& name,
                                      const std::string& version) {
  return getSchemaVersionEndpoint(endpoint, name) + "/" + sdk::rest::PathEscape(version);
}

// One source for the literal "true" or "false", so the logged curl line and the verify parameter
// always agree.
const char* BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

void apiClient::CreateSchema(const models::NewSchema& schema, bool verify, Result& result) {
  std::string url = getSchemasEndpoint(endpoint_);
  ovlog::Infof("Schemas API endpoint : %s", url);
  // The whole schema is encoded as the body of the request.
  postSchema(url, sdk::json::Encode(schema), verify, result);
}

void apiClient::CreateSchemaVersion(const models::NewSchema& schema, bool verify, Result& result) {
  std::string url = getSchemaVersionEndpoint(endpoint_, schema.Name);
  ovlog::Infof("Schema API endpoint : %s", url);
  // A new version is posted under the named schema's versions address, and only the
  // ToNewSchemaVersion form goes in the body, since the name already travels in the path.
  postSchema(url, sdk::json::Encode(schema.ToNewSchemaVersion()), verify, result);
}

// Unlike Result::DoRequest, the answer is read whatever its content type and length say: the
// caller's Value decides what a successful body must be.
void apiClient::postSchema(const std::string& url, const std::string& body, bool verify,
                           Result& result) {
  // The logged command puts a placeholder where the credential would be, but it shows the body
  // exactly as it is sent.
  ovlog::Infof(
      "curl -k -X POST -H \"Accept:application/json\" -H \"Authorization:bearer <api key>\" "
      "%s?verify=%s --data '%s'",
      url, BoolText(verify), body);
  sdk::rest::Request request = NewRequest("POST", url);
  request.body = body;
  request.query["verify"] = {BoolText(verify)};
  std::string buffer;
  auto sent =
      client_.Do(request, {.buffer = &buffer, .decode = nullptr}, sdk::rest::Into(result.APIErr));
  if (sent.error) {
    result.Err = sent.error;
    ovlog::Errorf("Error : %s", result.Err->message);
    return;
  }
  // The body is masked before it reaches the log.
  ovlog::Infof("Result %d:%s", sent.response.statusCode, sdk::trace::MaskSecrets(buffer));
  // The raw answer is kept in result.JSON on success and on failure alike.
  result.JSON = buffer;
  sdk::Status decoded;
  // Text decodes the JSON into the caller's target, and Decoder is the caller's own function; any
  // other alternative leaves decoded empty, so only the status decides the outcome.
  if (auto* text = std::get_if<Text>(&result.Value)) {
    decoded = sdk::json::DecodeInto(buffer, *text->out);
  } else if (auto* decode = std::get_if<Decoder>(&result.Value)) {
    decoded = (*decode)(buffer);
  }
  // A failing status wins over a failed decode: a 400 with an unreadable body reports the API
  // error, while a 200 with bad JSON reports the decode error.
  sdk::Status failure = ErrorFor(result.APIErr, sent);
  result.Err = failure ? failure : decoded;
  if (result.Err) ovlog::Errorf("Error : %s", result.Err->message);
}

void apiClient::ListSchemas(const std::string& name, const std::string& version, Result& result) {
  // No name lists every schema, a name alone addresses one schema, and a name with a version
  // addresses that version; a version given without a name is ignored.
  std::string url = name.empty()      ? getSchemasEndpoint(endpoint_)
                    : version.empty() ? getSchemaEndpoint(endpoint_, name)
                                      : getSchemaSpecificEndpoint(endpoint_, name, version);
  ovlog::Infof("Schemas API endpoint : %s", url);
  ovlog::Infof("curl -k -H \"Accept:application/json\" -H \"Authorization:bearer <api key>\" %s",
               url);
  result.DoRequest(client_, NewRequest("GET", url));
}

void apiClient::DeleteSchema(const std::string& name, const std::string& version, Result& result) {
  // The escaped form is logged because it is the form the address will hold.
  ovlog::Infof("Encoded schema name to delete : %s", sdk::rest::PathEscape(name));
  // Without a version the whole schema is deleted; with one, only that version is.
  std::string url = version.empty() ? getSchemaEndpoint(endpoint_, name)
                                    : getSchemaSpecificEndpoint(endpoint_, name, version);
  ovlog::Infof("Schemas API endpoint : %s", url);
  ovlog::Infof(
      "curl -k -X DELETE -H \"Accept:application/json\" -H \"Authorization:bearer <api key>\" "
      "%s",
      url);
  result.DoRequest(client_, NewRequest("DELETE", url));
}

}  // namespace orvel::api
