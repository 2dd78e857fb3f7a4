#include "common/http.h"

#include <httplib.h>

#include <cctype>

#include <fmt/format.h>

namespace standin {

Listener::~Listener() { Stop(); }

std::optional<std::string> Listener::Start(std::unique_ptr<httplib::Server> http, int port) {
  http_ = std::move(http);
  port_ = port == 0 ? http_->bind_to_any_port("127.0.0.1")
                    : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) return fmt::format("could not listen on 127.0.0.1:{}", port);
  thread_ = std::thread([http = http_.get()] { http->listen_after_bind(); });
  // stop() is lost on a server that has not begun to listen yet.
  while (!http_->is_running()) std::this_thread::yield();
  return std::nullopt;
}

void Listener::Stop() {
  if (http_) http_->stop();
  Wait();
}

void Listener::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::string Listener::URL(bool tls) const {
  return fmt::format("{}://127.0.0.1:{}", tls ? "https" : "http", port_);
}

std::string RecordedRequest::Header(const std::string& lowerName) const {
  auto it = headers.find(lowerName);
  return it == headers.end() ? "" : it->second;
}

RecordedRequest Record(const httplib::Request& req) {
  RecordedRequest r{req.method, req.path, req.target, {}, {}, req.body};
  for (const auto& [k, v] : req.params) r.query.emplace(k, v);
  for (const auto& [k, v] : req.headers) {
    std::string name = k;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    r.headers.emplace(std::move(name), v);
  }
  return r;
}

std::string FormEscape(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

}  // namespace standin
