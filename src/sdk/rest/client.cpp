#include "sdk/rest/client.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "sdk/configuration/config_helpers.h"
#include "sdk/http/curl.h"
#include "sdk/text/text.h"

namespace sdk::rest {
namespace {

using Clock = std::chrono::system_clock;

bool HasValue(const Header& header, std::string_view name) {
  auto it = header.find(name);
  return it != header.end() && !it->second.empty();
}

// Collects the response while curl receives it. Headers restart at every status line, so a
// redirect or an interim response leaves only the final response's headers.
struct Exchange {
  Response response;
  std::size_t maxBody = 0;
  bool tooLarge = false;  // the body passed maxBody, and the transfer was ended there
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

// Room for the announced body and the parser's padding, taken before its first piece, so that
// the body is written once rather than moved each time it doubles, and decoded where it lies.
// A server's figure is trusted only so far.
void ReserveBody(Response& r) {
  constexpr std::size_t kMostReserved = 64 << 20;
  auto it = r.header.find("Content-Length");
  if (it == r.header.end() || it->second.empty()) return;
  const std::string& text = it->second.front();
  std::size_t length = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), length).ec == std::errc()) {
    r.body.reserve(std::min(length, kMostReserved) + json::kPadding);
  }
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& x = *static_cast<Exchange*>(user);
  if (size * count > x.maxBody - x.response.body.size()) {
    x.tooLarge = true;
    return 0;  // curl ends the transfer: the rest is never read
  }
  if (x.response.body.empty()) ReserveBody(x.response);
  x.response.body.append(data, size * count);
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  Response& r = static_cast<Exchange*>(user)->response;
  std::string_view line = text::Trim(std::string_view(data, size * count));
  if (line.starts_with("HTTP/")) {
    r.header.clear();
    std::size_t blank = line.find(' ');
    r.status = blank == std::string_view::npos ? "" : std::string(text::Trim(line.substr(blank)));
    r.statusCode = std::atoi(r.status.c_str());
  } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    r.header[std::string(text::Trim(line.substr(0, colon)))].emplace_back(
        text::Trim(line.substr(colon + 1)));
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
  if (!text::EqualFold(url.substr(0, 7), "http://")) return "";
  if (!configuration::EnvValue("http_proxy").empty()) return "";
  return configuration::EnvValue("HTTP_PROXY");
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

Error ErrorResponse(int statusCode, std::string_view body) {
  return Error{fmt::format("Error response from server. Status code: {}; message: {}", statusCode,
                           Excerpt(body)),
               std::to_string(statusCode)};
}

std::string Excerpt(std::string_view text) {
  constexpr std::size_t kShown = 4096;
  if (text.size() <= kShown) return std::string(text);
  std::size_t cut = kShown;
  // Not inside a UTF-8 sequence: back up over its continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return fmt::format("{}... ({} bytes in all)", text.substr(0, cut), text.size());
}

std::size_t MaxResponseBytes() {
  return static_cast<std::size_t>(
      configuration::NumberSetting("ORVEL_MAX_RESPONSE_BYTES", ORVEL_MAX_RESPONSE_BYTES));
}

std::int64_t MaxPages() { return configuration::NumberSetting("ORVEL_MAX_PAGES", ORVEL_MAX_PAGES); }

Error TooManyPages() {
  return Error{fmt::format("the server gave more than {} pages: the rest is not read", MaxPages())};
}

namespace {

// A directory of certificates named by their subjects' hashes, which OpenSSL looks issuers up
// in, rather than a plain directory that it would find nothing in.
bool IsHashedDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() == 10 && name[8] == '.' && std::isdigit(static_cast<unsigned char>(name[9])) &&
        std::all_of(name.begin(), name.begin() + 8,
                    [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
      return true;
    }
  }
  return false;
}

// The authorities a verified request trusts: the system's. A bundle file is read whole (a few
// hundred certificates: most of a small command's time), a hashed directory only for the issuer
// the server names, so the system's directory alone is used where it keeps one, the bundle
// otherwise. SSL_CERT_FILE and SSL_CERT_DIR stand for the file and the directory when set, as
// OpenSSL has it.
void SetTrustStore(const http::Curl& lib, CURL* curl) {
  std::string file = configuration::FirstEnv({"SSL_CERT_FILE"});
  std::string dir = configuration::FirstEnv({"SSL_CERT_DIR"});
  if (dir.empty()) {
    const char* system = nullptr;  // libcurl's built-in directory; none with some TLS backends
    if (lib.easy_getinfo(curl, CURLINFO_CAPATH, &system) == CURLE_OK && system != nullptr &&
        IsHashedDirectory(system)) {
      dir = system;
    }
  }
  if (!file.empty()) {
    lib.easy_setopt(curl, CURLOPT_CAINFO, file.c_str());
  } else if (!dir.empty()) {
    lib.easy_setopt(curl, CURLOPT_CAINFO, nullptr);
  }
  if (!dir.empty()) lib.easy_setopt(curl, CURLOPT_CAPATH, dir.c_str());
}

// PEM handed over in memory; the options outlive the transfer, so curl need not copy it.
void SetPem(const http::Curl& lib, CURL* curl, CURLoption option, const std::string& pem) {
  curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_NOCOPY};
  lib.easy_setopt(curl, option, &blob);
}

// libcurl, with one handle kept for the client's life so connections are reused.
class CurlTransport final : public Transport {
 public:
  explicit CurlTransport(const Options& options) : options_(options) {}
  ~CurlTransport() override {
    if (curl_ != nullptr) lib_->easy_cleanup(curl_);
  }

  DoResult RoundTrip(const WireRequest& request) override;

 private:
  Options options_;
  const http::Curl* lib_ = nullptr;  // loaded with the first transfer
  CURL* curl_ = nullptr;
};

DoResult CurlTransport::RoundTrip(const WireRequest& request) {
  DoResult result;
  if (curl_ == nullptr) {
    auto lib = http::LoadCurl();
    if (!lib) {
      result.error = lib.error();
      return result;
    }
    lib_ = *lib;
    curl_ = lib_->easy_init();
  }
  const http::Curl& lib = *lib_;
  CURL* curl = curl_;
  if (curl == nullptr) {
    result.error = Error{"could not start the HTTP client"};
    return result;
  }
  lib.easy_reset(curl);  // keeps the open connections for reuse

  const std::string& url = request.url;
  curl_slist* lines = nullptr;
  for (const auto& [name, values] : request.header) {
    for (const std::string& value : values) {
      // "Name;" is how curl sends a header with an empty value ("Name:" would drop it).
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      lines = lib.slist_append(lines, line.c_str());
    }
  }
  lines = lib.slist_append(lines, "Expect:");  // no 100-continue round trip for large bodies

  const std::string& method = request.method;
  bool sendsBody =
      request.body.has_value() || method == "POST" || method == "PUT" || method == "PATCH";
  const std::string body = request.body.value_or("");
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
  lib.easy_setopt(curl, CURLOPT_TIMEOUT, options_.timeoutSeconds);
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                  static_cast<long>(configuration::NumberSetting("ORVEL_CONNECT_TIMEOUT",
                                                                 ORVEL_CONNECT_TIMEOUT)));
  // Less than one byte a second over the stall limit: nothing arrived.
  lib.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  lib.easy_setopt(
      curl, CURLOPT_LOW_SPEED_TIME,
      static_cast<long>(configuration::NumberSetting("ORVEL_STALL_TIMEOUT", ORVEL_STALL_TIMEOUT)));
  x.maxBody = MaxResponseBytes();
  // Refuses an announced length at once; OnBody catches bodies that announce none.
  lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(x.maxBody));
  long verify = options_.verifyTLS ? 1L : 0L;
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, verify);
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, verify * 2);
  if (options_.verifyTLS && options_.caPEM.empty()) SetTrustStore(lib, curl);
  if (!options_.caPEM.empty()) {
    lib.easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    lib.easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    SetPem(lib, curl, CURLOPT_CAINFO_BLOB, options_.caPEM);
  }
  if (!options_.clientCertPEM.empty()) {
    lib.easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
    SetPem(lib, curl, CURLOPT_SSLCERT_BLOB, options_.clientCertPEM);
    lib.easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
    SetPem(lib, curl, CURLOPT_SSLKEY_BLOB, options_.clientKeyPEM);
  }
  if (!proxy.empty()) lib.easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  // Large bodies come in pieces of this size, one system call each (the library's default is
  // 16 KB; a call costs more than copying the piece).
  lib.easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L << 10);
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &x);
  lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  lib.easy_setopt(curl, CURLOPT_HEADERDATA, &x);
  if (options_.trace != nullptr) {
    x.trace = options_.trace;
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
    if (x.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      reason = fmt::format("the response is larger than {} bytes and was refused", x.maxBody);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      reason = "time limit reached: " + reason;
    }
    // The address and curl's text (which may name the proxy) lose their user information.
    result.error = Error{trace::HideUserInfo(fmt::format("{} {}: {}", method, url, reason))};
  }
  return result;
}

TransportFactory& CurrentFactory() {
  static TransportFactory factory;
  return factory;
}

}  // namespace

TransportFactory SetTransportFactory(TransportFactory factory) {
  return std::exchange(CurrentFactory(), std::move(factory));
}

struct Client::Impl {
  Header defaultHeader;
  std::unique_ptr<Transport> transport;
};

Client::Client(Options options, Header defaultHeader) : impl_(std::make_unique<Impl>()) {
  impl_->defaultHeader = std::move(defaultHeader);
  impl_->transport =
      CurrentFactory() ? CurrentFactory()(options) : std::make_unique<CurlTransport>(options);
}

Client::~Client() = default;
Client::Client(Client&&) noexcept = default;
Client& Client::operator=(Client&&) noexcept = default;

DoResult Client::Do(const Request& request, const Target& success, const Target& error) {
  WireRequest wire{.method = request.method,
                   .url = BuildURL(request.url, request.query),
                   .header = request.header,
                   .body = request.body};
  if (!request.form.empty()) {
    wire.body = EncodeValues(request.form);
    wire.header["Content-Type"] = {"application/x-www-form-urlencoded"};
  }
  for (const auto& [name, values] : impl_->defaultHeader) {
    if (!wire.header.contains(name)) wire.header[name] = values;
  }
  if (!HasValue(wire.header, "Accept")) wire.header["Accept"] = {"application/json"};
  if (!HasValue(wire.header, "Content-Type")) wire.header["Content-Type"] = {"application/json"};

  if (auto dot = DotSegment(wire.url)) {
    DoResult refused;
    refused.error = Error{fmt::format(
        "the name \"{}\" cannot be sent: in a request path it would address another resource",
        *dot)};
    return refused;
  }
  DoResult result = impl_->transport->RoundTrip(wire);
  if (result.error) return result;
  const Response& r = result.response;
  if (r.statusCode >= 200 && r.statusCode <= 299) {
    if (success.buffer != nullptr && success.buffer->empty()) {
      success.buffer->swap(result.response.body);
    } else if (success.buffer != nullptr) {
      success.buffer->append(r.body);
    } else if (success.decode) {
      result.error = r.body.empty() ? Error{"empty response body"} : success.decode(r.body);
    }
    return result;
  }
  if (!r.body.empty() && error.decode && !error.decode(r.body)) return result;
  result.error = ErrorResponse(r.statusCode, r.body);
  return result;
}

}  // namespace sdk::rest
