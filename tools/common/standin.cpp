#include "common/standin.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace standin {

StandIn::~StandIn() { Stop(); }

std::optional<std::string> StandIn::Serve(int port, const std::optional<TLS>& tls,
                                          const std::function<void(httplib::Server&)>& addRoutes) {
  if (!tls) {
    http_ = std::make_unique<httplib::Server>();
  } else if (!tls->certFile.empty()) {
    http_ = std::make_unique<httplib::SSLServer>(tls->certFile.c_str(), tls->keyFile.c_str());
  } else {
    KeyPair cert = tls->cert;
    if (cert.certPem.empty()) {
      KeyPair ca = MakeCA(name_ + "-ca");
      caPem_ = ca.certPem;
      cert = IssueCert(ca, name_, Use::kServer);
    }
    http_ = MakeTLSServer(cert, tls->clientCA);
  }
  if (!http_ || !http_->is_valid()) return std::string("could not set up TLS");
  tls_ = tls.has_value();
  http_->set_tcp_nodelay(true);  // headers and body go out as two writes

  // An injected answer; the request is kept before its body is read, so without body.
  http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // Paths under /__ are the test hooks: they are never faulted and, being added without
    // Recorded, never recorded.
    if (req.path.starts_with("/__")) return httplib::Server::HandlerResponse::Unhandled;
    auto fault = faults_.Take(req);
    if (!fault) return httplib::Server::HandlerResponse::Unhandled;
    // Recorded here because the routed handler, which would have recorded the request, does not
    // run.
    Keep(req);
    Faults::Apply(*fault, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  AddTestHooks(*http_);
  addRoutes(*http_);

  // Port 0 lets the system choose, and bind_to_any_port returns the chosen port or a negative
  // value on failure.
  port_ = port == 0 ? http_->bind_to_any_port("127.0.0.1")
                    : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) return fmt::format("could not listen on 127.0.0.1:{}", port);
  thread_ = std::thread([http = http_.get()] { http->listen_after_bind(); });
  // stop() is lost on a server that has not begun to listen yet.
  while (!http_->is_running()) std::this_thread::yield();
  return std::nullopt;
}

// Test hooks for a stand-in run alone: its recorded requests, and answers to inject. They are
// neither recorded nor faulted.
void StandIn::AddTestHooks(httplib::Server& http) {
  using nlohmann::json;
  http.Get("/__requests", [this](const httplib::Request&, httplib::Response& res) {
    json list = json::array();
    for (const RecordedRequest& r : Requests()) {
      list.push_back({{"method", r.method},
                      {"path", r.path},
                      {"target", r.target},
                      {"query", r.query},
                      {"headers", r.headers},
                      {"body", r.body}});
    }
    res.set_content(list.dump(), "application/json");
  });
  http.Delete("/__requests", [this](const httplib::Request&, httplib::Response&) {
    std::lock_guard lock(mu_);
    requests_.clear();
  });
  http.Post("/__faults", [this](const httplib::Request& req, httplib::Response& res) {
    try {
      // A parse or type error is answered below with 400; skip and truncateAt cannot be set
      // through this hook.
      json f = json::parse(req.body);
      faults_.Add({.method = f.value("method", ""),
                   .path = f.value("path", ""),
                   .status = f.value("status", 500),
                   .contentType = f.value("content_type", "application/json"),
                   .body = f.value("body", ""),
                   .delayMs = f.value("delay_ms", 0)});
    } catch (const json::exception& e) {
      res.status = 400;
      res.set_content(fmt::format("The fault is not valid: {}", e.what()), "text/plain");
    }
  });
}

// The request is kept before the handler runs, so it is in the list even when the handler fails.
httplib::Server::Handler StandIn::Recorded(httplib::Server::Handler handler) {
  return [this, handler](const httplib::Request& req, httplib::Response& res) {
    Keep(req);
    handler(req, res);
  };
}

void StandIn::Keep(const httplib::Request& req) {
  std::lock_guard lock(mu_);
  requests_.push_back(Record(req));
}

// On a server never started this only waits, and a second call finds the thread already joined.
void StandIn::Stop() {
  if (http_) http_->stop();
  Wait();
}

void StandIn::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::string StandIn::URL() const {
  return fmt::format("{}://127.0.0.1:{}", tls_ ? "https" : "http", port_);
}

void StandIn::Inject(Fault fault) { faults_.Add(std::move(fault)); }

std::vector<RecordedRequest> StandIn::Requests() const {
  std::lock_guard lock(mu_);
  // Returns a copy taken under the lock, so the caller can read it while new requests keep
  // arriving.
  return requests_;
}

}  // namespace standin
