// HTTP plumbing the stand-ins share: serving on a loopback port from a thread of its own, and
// keeping the requests a test looks at afterwards.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace standin {

// Serves an httplib server on 127.0.0.1 from a background thread.
class Listener {
 public:
  Listener() = default;
  ~Listener();  // stops serving
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Binds 127.0.0.1:port (0: any free port) and returns once `http` is serving; the error text
  // on failure.
  std::optional<std::string> Start(std::unique_ptr<httplib::Server> http, int port);
  void Stop();
  // Blocks while serving.
  void Wait();

  int Port() const { return port_; }
  std::string URL(bool tls) const;  // "http(s)://127.0.0.1:PORT"

 private:
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
};

struct RecordedRequest {
  std::string method;
  std::string path;    // decoded
  std::string target;  // as sent: path and query
  std::multimap<std::string, std::string> query;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;  // empty when the request was recorded before its body was read

  std::string Header(const std::string& lowerName) const;
};

RecordedRequest Record(const httplib::Request& req);

// Form encoding of a query parameter's name or value: spaces as '+'.
std::string FormEscape(std::string_view s);

}  // namespace standin
