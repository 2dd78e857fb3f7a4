#include "sdk/rest/client.h"

#include <cctype>
#include <chrono>
#include <cstdlib>

#include <fmt/format.h>

#include "sdk/http/curl.h"
#include "sdk/json/json.h"

namespace sdk::rest {
namespace {

using Clock = std::chrono::system_clock;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool HasValue(const Header& header, std::string_view name) {
  auto it = header.find(name);
  return it != header.end() && !it->second.empty();
}

// Collects the response while curl receives it. Headers restart at every status line, so a
// redirect or an interim response leaves only the final response's headers.
struct Exchange {
  Response response;
  trace::Printer* trace = nullptr;
  Clock::time_point start;
  std::string requestHead, requestBody, responseDump;

  void TraceRequest() {
    if (requestHead.empty()) return;
    trace->Request(start, requestHead, requestBody);
    requestHead.clear();
    requestBody.clear();
  }
  void TraceResponse() {
    if (responseDump.empty()) return;
    Clock::time_point now = Clock::now();
    trace->Response(now, now - start, responseDump);
    responseDump.clear();
    start = now;
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Exchange*>(user)->response.body.append(data, size * count);
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  Response& r = static_cast<Exchange*>(user)->response;
  std::string_view line = Trim(std::string_view(data, size * count));
  if (line.starts_with("HTTP/")) {
    r.header.clear();
    std::size_t blank = line.find(' ');
    r.status = blank == std::string_view::npos ? "" : std::string(Trim(line.substr(blank)));
    r.statusCode = std::atoi(r.status.c_str());
  } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    r.header[std::string(Trim(line.substr(0, colon)))].emplace_back(Trim(line.substr(colon + 1)));
  }
  return size * count;
}

int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto& x = *static_cast<Exchange*>(user);
  std::string_view text(data, size);
  switch (type) {
    case CURLINFO_HEADER_OUT:
      x.TraceResponse();  // a previous hop of a redirect
      x.requestHead.append(text);
      break;
    case CURLINFO_DATA_OUT:
      x.requestBody.append(text);
      break;
    case CURLINFO_HEADER_IN:
    case CURLINFO_DATA_IN:
      x.TraceRequest();
      x.responseDump.append(text);
      break;
    default:
      break;
  }
  return 0;
}

// curl takes plain-HTTP proxies only from lower-case http_proxy; the upper-case form is
// honoured here as well, as users of the host family set it.
std::string UpperCaseHTTPProxy(std::string_view url) {
  if (url.size() < 7 || !std::equal(url.begin(), url.begin() + 7, "http://",
                                    [](char a, char b) { return std::tolower(a) == b; })) {
    return "";
  }
  const char* lower = std::getenv("http_proxy");
  const char* upper = std::getenv("HTTP_PROXY");
  if ((lower != nullptr && *lower != '\0') || upper == nullptr) return "";
  return upper;
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

Error ErrorResponse(int statusCode, std::string_view body) {
  return Error{
      fmt::format("Error response from server. Status code: {}; message: {}", statusCode, body)};
}

struct Client::Impl {
  Options options;
  Header defaultHeader;
  const http::Curl* lib = nullptr;  // loaded with the first transfer
  CURL* curl = nullptr;

  ~Impl() {
    if (curl != nullptr) lib->easy_cleanup(curl);
  }
};

Client::Client(Options options, Header defaultHeader) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->defaultHeader = std::move(defaultHeader);
}

Client::~Client() = default;
Client::Client(Client&&) noexcept = default;
Client& Client::operator=(Client&&) noexcept = default;

DoResult Client::Do(const Request& request, const Target& success, const Target& error) {
  DoResult result;
  if (impl_->curl == nullptr) {
    auto lib = http::LoadCurl();
    if (!lib) {
      result.error = lib.error();
      return result;
    }
    impl_->lib = *lib;
    impl_->curl = impl_->lib->easy_init();
  }
  const http::Curl& lib = *impl_->lib;
  CURL* curl = impl_->curl;
  if (curl == nullptr) {
    result.error = Error{"could not start the HTTP client"};
    return result;
  }
  lib.easy_reset(curl);  // keeps the open connections for reuse

  std::string url = BuildURL(request.url, request.query);
  Header header = request.header;
  bool hasBody = true;
  std::string body;
  if (!request.form.empty()) {
    body = EncodeValues(request.form);
    header["Content-Type"] = {"application/x-www-form-urlencoded"};
  } else if (const auto* raw = std::get_if<std::string>(&request.body)) {
    body = *raw;
  } else if (const auto* value = std::get_if<nlohmann::ordered_json>(&request.body)) {
    body = json::EncodeJSON(*value);
  } else {
    hasBody = false;
  }
  for (const auto& [name, values] : impl_->defaultHeader) {
    if (!header.contains(name)) header[name] = values;
  }
  if (!HasValue(header, "Accept")) header["Accept"] = {"application/json"};
  if (!HasValue(header, "Content-Type")) header["Content-Type"] = {"application/json"};

  curl_slist* lines = nullptr;
  for (const auto& [name, values] : header) {
    for (const std::string& value : values) {
      // "Name;" is how curl sends a header with an empty value ("Name:" would drop it).
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      lines = lib.slist_append(lines, line.c_str());
    }
  }
  lines = lib.slist_append(lines, "Expect:");  // no 100-continue round trip for large bodies

  const std::string& method = request.method;
  bool sendsBody = hasBody || method == "POST" || method == "PUT" || method == "PATCH";
  if (sendsBody) {
    lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    lib.easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    if (method != "POST") lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "HEAD") {
    lib.easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (method != "GET") {
    lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  Exchange x;
  char errorText[CURL_ERROR_SIZE] = "";
  std::string proxy = UpperCaseHTTPProxy(url);
  lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
  lib.easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_TIMEOUT, impl_->options.timeoutSeconds);
  long verify = impl_->options.verifyTLS ? 1L : 0L;
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, verify);
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, verify * 2);
  if (!proxy.empty()) lib.easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &x);
  lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  lib.easy_setopt(curl, CURLOPT_HEADERDATA, &x);
  if (impl_->options.trace != nullptr) {
    x.trace = impl_->options.trace;
    lib.easy_setopt(curl, CURLOPT_DEBUGFUNCTION, OnDebug);
    lib.easy_setopt(curl, CURLOPT_DEBUGDATA, &x);
    lib.easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  }

  x.start = Clock::now();
  CURLcode code = lib.easy_perform(curl);
  lib.slist_free_all(lines);
  if (x.trace != nullptr) {
    x.TraceRequest();
    if (code == CURLE_OK) x.TraceResponse();
  }
  result.response = std::move(x.response);
  if (code != CURLE_OK) {
    std::string reason = *errorText != '\0' ? errorText : lib.easy_strerror(code);
    // The address and curl's text (which may name the proxy) lose their user information.
    result.error = Error{trace::HideUserInfo(fmt::format("{} {}: {}", method, url, reason))};
    return result;
  }

  const Response& r = result.response;
  if (r.statusCode >= 200 && r.statusCode <= 299) {
    if (success.buffer != nullptr) {
      success.buffer->append(r.body);
    } else if (success.decode) {
      if (r.body.empty()) {
        result.error = Error{"empty response body"};
      } else if (auto parsed = json::ParseJSON(r.body); !parsed) {
        result.error = parsed.error();
      } else {
        result.error = success.decode(*parsed);
      }
    }
    return result;
  }
  if (!r.body.empty() && error.decode) {
    auto parsed = json::ParseJSON(r.body);
    if (parsed && !error.decode(*parsed)) return result;
  }
  result.error = ErrorResponse(r.statusCode, r.body);
  return result;
}

}  // namespace sdk::rest
