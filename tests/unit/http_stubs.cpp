/*
 * Implements HTTPStubs by installing, for as long as the object lives, a transport factory whose
 * transports all call back into it. Answer records each request, then looks up answers by method
 * and path. Ordinary answers are used up in order, while a repeatable answer stays. Registering
 * again for a key reports any answers left on it as a test failure, and so does destruction, after
 * it has put back the factory that was installed before.
 */
#include "http_stubs.h"

#include <gtest/gtest.h>

#include "sdk/rest/url.h"

namespace testing_orvel {
namespace {

// Hands every round trip to the callback it was built with, which here is HTTPStubs::Answer.
class StubTransport final : public sdk::rest::Transport {
 public:
  explicit StubTransport(std::function<sdk::rest::DoResult(const sdk::rest::WireRequest&)> answer)
      : answer_(std::move(answer)) {}
  sdk::rest::DoResult RoundTrip(const sdk::rest::WireRequest& request) override {
    return answer_(request);
  }

 private:
  std::function<sdk::rest::DoResult(const sdk::rest::WireRequest&)> answer_;
};

std::string PathOf(const std::string& url) {
  std::size_t start = url.find("://");
  start = url.find('/', start == std::string::npos ? 0 : start + 3);
  if (start == std::string::npos) return "/";
  return url.substr(start, url.find_first_of("?#", start) - start);
}

}  // namespace

std::string StubRequest::Query(const std::string& key) const {
  std::size_t mark = url.find('?');
  if (mark == std::string::npos) return "<none>";
  auto query = sdk::rest::ParseQuery(std::string_view(url).substr(mark + 1));
  auto it = query.find(key);
  return it == query.end() || it->second.empty() ? "<none>" : it->second.front();
}

std::string StubRequest::Header(const std::string& name) const {
  auto it = header.find(name);
  return it == header.end() || it->second.empty() ? "" : it->second.front();
}

HTTPStubs::HTTPStubs() {
  // The factory it replaces is kept for the destructor to restore. Each transport captures this
  // object, so it must outlive every client that sends through it.
  previous_ = sdk::rest::SetTransportFactory([this](const sdk::rest::Options&) {
    return std::make_unique<StubTransport>(
        [this](const sdk::rest::WireRequest& request) { return Answer(request); });
  });
}

HTTPStubs::~HTTPStubs() {
  sdk::rest::SetTransportFactory(std::move(previous_));
  for (const auto& [key, answers] : answers_) CheckUsed(key, answers);
}

void HTTPStubs::Register(const std::string& method, const std::string& path,
                         StubResponse response, std::size_t times) {
  // Expands to `times` copies; a count of 0 leaves nothing that could go unused.
  Register(method, path, std::vector<StubResponse>(times, response));
}

void HTTPStubs::Register(const std::string& method, const std::string& path,
                         std::vector<StubResponse> responses) {
  Replace({method, path}, {std::move(responses)});
}

void HTTPStubs::RegisterRepeatable(const std::string& method, const std::string& path,
                                   StubResponse response) {
  // A single response marked repeatable, which Answer never removes.
  Replace({method, path}, {{std::move(response)}, true});
}

void HTTPStubs::Replace(const Key& key, Answers answers) {
  // The answers are stored only when the key is new. Otherwise the old entry is first checked for
  // leftovers, then overwritten.
  auto [it, added] = answers_.try_emplace(key, answers);
  if (added) return;
  CheckUsed(key, it->second);
  it->second = std::move(answers);
}

void HTTPStubs::CheckUsed(const Key& key, const Answers& answers) {
  // A repeatable answer counts as one unused answer until it is taken once. Otherwise every
  // response still queued counts: three registered and one asked for gives 2.
  const std::size_t unused = answers.repeatable ? !answers.taken : answers.responses.size();
  if (unused > 0) {
    ADD_FAILURE() << unused << " registered answer(s) to " << key.first << " " << key.second
                  << " never asked for";
  }
}

sdk::rest::DoResult HTTPStubs::Answer(const sdk::rest::WireRequest& request) {
  std::string path = PathOf(request.url);
  // Each request is recorded before the lookup, including requests that find no answer.
  requests_.push_back({request.method, request.url, path, request.header, request.body});
  sdk::rest::DoResult result;
  auto it = answers_.find({request.method, path});
  // An empty list means every ordinary answer is used up. Such a request fails like an unknown
  // one, as a transport error rather than an HTTP status.
  if (it == answers_.end() || it->second.responses.empty()) {
    result.error = sdk::Error{"no stub answers " + request.method + " " + path};
    return result;
  }
  Answers& answers = it->second;
  StubResponse answer = answers.responses.front();
  // The taken flag matters only for repeatable answers. Ordinary ones are removed, so the front is
  // always the next in turn.
  answers.taken = true;
  if (!answers.repeatable) answers.responses.erase(answers.responses.begin());
  result.response.statusCode = answer.status;
  // The status text is just the number: 404 gives "404".
  result.response.status = std::to_string(answer.status);
  result.response.header = std::move(answer.header);
  result.response.body = std::move(answer.body);
  return result;
}

}  // namespace testing_orvel
