// The REST client of the plug-in SDK: builds requests, adds default headers, sends them through
// a transport (libcurl unless a test installs another) and sorts responses into a success
// target or an error target.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"
#include "sdk/json/record.h"
#include "sdk/rest/url.h"
#include "sdk/trace/trace.h"

namespace sdk::rest {

struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// Header names compare without regard to case, as HTTP has them.
using Header = std::map<std::string, std::vector<std::string>, CaseInsensitiveLess>;

// A request body: none, or bytes sent unchanged (a record's JSON from json::Encode).
using Body = std::optional<std::string>;

struct Request {
  std::string method = "GET";
  std::string url;
  Header header;
  Values query;  // merged into the URL's own query
  Values form;   // when given, the body is their form encoding
  Body body;
};

struct Response {
  int statusCode = 0;  // 0 when no response arrived
  std::string status;  // "404 Not Found"
  Header header;
  std::string body;
};

// Where a response body goes: nowhere, raw into `buffer`, or decoded by `decode`. A success
// body moves into an empty `buffer`, leaving none in the response.
struct Target {
  std::string* buffer = nullptr;
  std::function<Status(json::Source body)> decode;
};

// A target that decodes the body into the record (or list, or map) `out`.
template <class T>
Target Into(T& out) {
  return Target{.buffer = nullptr,
                .decode = [&out](json::Source body) { return json::DecodeInto(body, out); }};
}

struct Options {
  bool verifyTLS = true;
  // The whole exchange; 0 means none. Either way a connection that does not come about within
  // the connect limit, and an exchange that receives no byte for the stall limit, end with an
  // error (deployment settings ORVEL_CONNECT_TIMEOUT and ORVEL_STALL_TIMEOUT, in seconds).
  long timeoutSeconds = 0;
  trace::Printer* trace = nullptr;  // null: no request trace
  // PEM texts: the only authorities trusted when given (not the system's as well), and the
  // client's certificate and key.
  std::string caPEM = {}, clientCertPEM = {}, clientKeyPEM = {};
};

// A non-success response without a usable error body; its code is the status. The body is
// shown as an Excerpt.
Error ErrorResponse(int statusCode, std::string_view body);

// A server's text as an error message shows it: its first few KB, with a note of the whole
// size when it was cut.
std::string Excerpt(std::string_view text);

// Response bodies larger than this many bytes are refused (deployment setting
// ORVEL_MAX_RESPONSE_BYTES).
std::size_t MaxResponseBytes();

// The most pages one listing or search reads: a server that never stops giving new pages
// (with nobody there to decline them) ends the run with a failure there instead of holding it.
std::int64_t MaxPages();

// The failure of a listing or search that reached MaxPages.
Error TooManyPages();

struct DoResult {
  Response response;  // as far as one arrived
  Status error;
};

// A request as it goes out: the whole URL, every header, the body.
struct WireRequest {
  std::string method;
  std::string url;
  Header header;
  Body body;
};

// What carries requests to servers. A failed exchange gives the error and the response as far
// as one arrived; any response that did arrive is no error here.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual DoResult RoundTrip(const WireRequest& request) = 0;
};

using TransportFactory = std::function<std::unique_ptr<Transport>(const Options&)>;

// Installs the maker of the transports of clients made from now on and returns the one before;
// an empty factory restores libcurl. Tests put an in-memory transport here.
TransportFactory SetTransportFactory(TransportFactory factory);

class Client {
 public:
  explicit Client(Options options = {}, Header defaultHeader = {});
  ~Client();
  Client(Client&&) noexcept;
  Client& operator=(Client&&) noexcept;

  // Sends `request` with the default headers it does not carry itself and JSON "Accept" and
  // "Content-Type" unless it sets them. A success body goes to `success` ("empty response
  // body" when a decoder gets nothing); a failure body that decodes into `error` is no error
  // of Do: the caller finds it there. Any other failure body gives an ErrorResponse.
  DoResult Do(const Request& request, const Target& success = {}, const Target& error = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sdk::rest
