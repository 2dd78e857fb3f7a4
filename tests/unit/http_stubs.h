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
// answer for, or one past the answers registered, fails as a transport error naming it. On
// destruction a test fails for every answer it registered that no request took: a command
// that skips a call it should make does not pass for one that makes it.
class HTTPStubs {
 public:
  HTTPStubs();
  ~HTTPStubs();
  HTTPStubs(const HTTPStubs&) = delete;
  HTTPStubs& operator=(const HTTPStubs&) = delete;

  // Answers the next `times` requests `method` on `path` (without query) with `response`.
  void Register(const std::string& method, const std::string& path, StubResponse response,
                std::size_t times = 1);
  // Answers the next requests with `responses` in turn, each once.
  void Register(const std::string& method, const std::string& path,
                std::vector<StubResponse> responses);
  // Answers every request from now on with `response`, for calls a command makes any number
  // of times; it counts as used after one request.
  void RegisterRepeatable(const std::string& method, const std::string& path,
                          StubResponse response);
  const std::vector<StubRequest>& Requests() const { return requests_; }

 private:
  struct Answers {
    std::vector<StubResponse> responses;
    bool repeatable = false;
    bool taken = false;
  };
  using Key = std::pair<std::string, std::string>;  // method and path
  sdk::rest::DoResult Answer(const sdk::rest::WireRequest& request);
  // Registering again for a key replaces what was left of its answers, which must be none.
  void Replace(const Key& key, Answers answers);
  static void CheckUsed(const Key& key, const Answers& answers);

  std::map<Key, Answers> answers_;
  std::vector<StubRequest> requests_;
  sdk::rest::TransportFactory previous_;
};

}  // namespace testing_orvel
