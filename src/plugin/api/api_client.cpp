/*
 * Builds the admin API client's requests and turns each exchange into a result or an error. send
 * runs one exchange through the REST client, which reads a success body into the caller's target
 * and an error body into an APIError; ErrorFor then decides the outcome from both. Status is a
 * single fetch of the status record. StatusLine and GetTotalPagesCount read the response itself,
 * and the two config helpers turn a ConfigMap into request records, one per entry, in the map's
 * own iteration order.
 */
#include "plugin/api/api_client.h"

#include <array>
#include <charconv>
#include <utility>

#include "plugin/models/topics.h"
#include "sdk/rest/url.h"

namespace orvel::api {

// Only method and url are set; header, query and body keep a default Request's values until the
// caller fills them.
sdk::rest::Request NewRequest(std::string method, std::string url) {
  sdk::rest::Request r;
  r.method = std::move(method);
  r.url = std::move(url);
  return r;
}

sdk::rest::Header DefaultHeader(const std::string& authorization, const std::string& userAgent) {
  return {{"Authorization", {authorization}}, {"User-Agent", {userAgent}}};
}

sdk::Status ErrorFor(const models::APIError& apiError, const sdk::rest::DoResult& result) {
  if (!apiError.empty()) return apiError.AsError();
  if (result.error) return result.error;
  int status = result.response.statusCode;
  // The range check makes every other status fail, 1xx and 3xx included: 204 passes, 304 becomes
  // an ErrorResponse carrying the body.
  if (status < 200 || status > 299) return sdk::rest::ErrorResponse(status, result.response.body);
  return std::nullopt;
}

// HTTP/2 sends no reason phrase: these are those of the statuses the services answer with.
std::string StatusLine(const sdk::rest::Response& response) {
  // A status string that already holds a space is taken to carry its own reason phrase and is
  // passed on through Excerpt.
  if (response.status.find(' ') != std::string::npos) return sdk::rest::Excerpt(response.status);
  static constexpr std::array<std::pair<int, const char*>, 12> kReasons = {{
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {409, "Conflict"},
      {429, "Too Many Requests"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
  }};
  // For example, statusCode 404 with status "404" gives "404 Not Found", and 418, which is not in
  // the table, gives just "418".
  std::string line = std::to_string(response.statusCode);
  for (const auto& [code, reason] : kReasons) {
    if (code == response.statusCode) return line + " " + reason;
  }
  return line;
}

std::int64_t GetTotalPagesCount(const sdk::rest::Response& response) {
  auto header = response.header.find("Link");
  if (header == response.header.end()) return 1;
  auto links = sdk::rest::ParseLinks(header->second);
  auto last = links.find("last");
  if (last == links.end() || last->second.empty()) return 1;
  const std::string& uri = last->second;
  // Whitespace or DEL in the link means no page count can be read from it, so it counts as one
  // page.
  if (uri.find_first_of(" \t\r\n\x7f") != std::string::npos) return 1;  // not a URI
  std::size_t mark = uri.find('?');
  if (mark == std::string::npos) return 1;
  std::size_t hash = uri.find('#', mark);
  auto query = sdk::rest::ParseQuery(std::string_view(uri).substr(mark + 1, hash - mark - 1));
  auto page = query.find("page");
  if (page == query.end() || page->second.empty() || page->second.front().empty()) return 1;
  std::string_view text = page->second.front();
  // The '+' is removed because from_chars rejects it, so "+7" reads as 7. "-3" is returned as -3,
  // while "7a" or a number too large for int64 gives 0.
  if (text.front() == '+') text.remove_prefix(1);
  std::int64_t count = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return count;
}

std::vector<models::ConfigDetail> GetSortedConfigDetails(const ConfigMap& configs) {
  std::vector<models::ConfigDetail> out;
  for (const auto& [name, value] : configs) {
    models::ConfigDetail c;
    c.Name = name;
    c.Value = value;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<models::ConfigUpdateDetail> GetSortedConfigUpdateDetails(const ConfigMap& configs,
                                                                     bool reset) {
  std::vector<models::ConfigUpdateDetail> out;
  for (const auto& [name, value] : configs) {
    models::ConfigUpdateDetail c;
    c.Name = name;
    // On reset each entry is only marked ResetToDefault and its Value stays default, so the values
    // given in the map are not sent.
    if (reset) {
      c.ResetToDefault = true;
    } else {
      c.Value = value;
    }
    out.push_back(std::move(c));
  }
  return out;
}

apiClient::apiClient(std::string endpoint, std::string mode, sdk::rest::Client client)
    : endpoint_(std::move(endpoint)), mode_(std::move(mode)), client_(std::move(client)) {}

sdk::Status apiClient::send(const sdk::rest::Request& request, const sdk::rest::Target& success,
                            sdk::rest::Response* response) {
  models::APIError apiError;
  auto result = client_.Do(request, success, sdk::rest::Into(apiError));
  sdk::Status err = ErrorFor(apiError, result);
  // The error is decided before the response is moved out, because ErrorFor reads its status and
  // body.
  if (response != nullptr) *response = std::move(result.response);
  return err;
}

sdk::Expected<models::Status> apiClient::Status() {
  auto got = fetch<models::Status>(NewRequest("GET", endpoint_ + "/status"), false);
  // Only the decoded record is returned; the fetch's JSON buffer stays empty because json is
  // false.
  if (!got) return got.error();
  return got->Record;
}

}  // namespace orvel::api
