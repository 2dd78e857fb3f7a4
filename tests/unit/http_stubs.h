// An in-memory transport for the REST client, in the manner of an HTTP mock registry: answers
// registered by method and path, every request kept for the test to look at.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/rest/client.h"

namespace testing_orvel {

struct StubResponse {
  int status = 200;
  std::string body = {};
  sdk::rest::Header header = {};
};

struct StubRequest {
  std::string method;
  std::string url;   // as sent, with its query
  std::string path;  // without scheme, host and query
  sdk::rest::Header header;
  std::optional<std::string> body;

  // The first value of the query key, "<none>" without one.
  std::string Query(const std::string& key) const;
  // The first value of the header, "" without one.
  std::string Header(const std::string& name) const;
};

// While it lives, every REST client made sends through it. A request nobody registered an
// answer for fails as a transport error naming it.
class HTTPStubs {
 public:
  HTTPStubs();
  ~HTTPStubs();
  HTTPStubs(const HTTPStubs&) = delete;
  HTTPStubs& operator=(const HTTPStubs&) = delete;

  // Answers every request `method` on `path` (without query) from now on with `response`.
  void Register(const std::string& method, const std::string& path, StubResponse response);
  // Answers them with `responses` in turn; the last one repeats.
  void Register(const std::string& method, const std::string& path,
                std::vector<StubResponse> responses);
  const std::vector<StubRequest>& Requests() const { return requests_; }

 private:
  sdk::rest::DoResult Answer(const sdk::rest::WireRequest& request);

  std::map<std::pair<std::string, std::string>, std::vector<StubResponse>> answers_;
  std::vector<StubRequest> requests_;
  sdk::rest::TransportFactory previous_;
};

}  // namespace testing_orvel
