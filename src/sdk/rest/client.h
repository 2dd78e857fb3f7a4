// The REST client of the plug-in SDK: builds requests, adds default headers, sends them over
// libcurl and sorts responses into a success target or an error target.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/error.h"
#include "sdk/rest/url.h"
#include "sdk/trace/trace.h"

namespace sdk::rest {

struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// Header names compare without regard to case, as HTTP has them.
using Header = std::map<std::string, std::vector<std::string>, CaseInsensitiveLess>;

// A request body: none, bytes sent unchanged, or a JSON value encoded with EncodeJSON.
using Body = std::variant<std::monostate, std::string, nlohmann::ordered_json>;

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

// Where a response body goes: nowhere, raw into `buffer`, or decoded by `decode`.
struct Target {
  std::string* buffer = nullptr;
  std::function<Status(const nlohmann::json&)> decode;
};

struct Options {
  bool verifyTLS = true;
  long timeoutSeconds = 0;          // the whole exchange; 0 means no limit
  trace::Printer* trace = nullptr;  // null: no request trace
};

// A non-success response without a usable error body.
Error ErrorResponse(int statusCode, std::string_view body);

struct DoResult {
  Response response;  // as far as one arrived
  Status error;
};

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
