// What every stand-in server shares: HTTP or HTTPS on a loopback port, served from a thread of
// its own; the requests it received, for a test to look at; and answers a test puts in place of
// the stand-in's own. A stand-in derives from StandIn and adds its routes and state.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/faults.h"
#include "common/http.h"
#include "common/tls.h"  // and httplib

namespace standin {

// How a stand-in serves HTTPS. It presents the certificate of the PEM files, or else that of
// the PEM texts, or else one made at start and signed by a CA of its own (StandIn::CAPem()).
struct TLS {
  std::string certFile{}, keyFile{};
  KeyPair cert{};
  std::string clientCA{};  // PEM; when set, a client certificate signed by it is demanded
};

class StandIn {
 public:
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  void Stop();
  // Blocks while serving.
  void Wait();

  int Port() const { return port_; }
  std::string URL() const;  // "http(s)://127.0.0.1:PORT"
  // The CA that signed the certificate made at start; empty when plain or given one.
  const std::string& CAPem() const { return caPem_; }

  // The next request that matches `fault` gets its answer instead.
  void Inject(Fault fault);
  std::vector<RecordedRequest> Requests() const;

 protected:
  // `name` is on the certificate made at start and, with "-ca", on its CA.
  explicit StandIn(std::string name) : name_(std::move(name)) {}
  // A stand-in stops serving in its own destructor, before the state its routes use goes.
  ~StandIn();

  // Sets up plain HTTP, or HTTPS as `tls` says; lets `addRoutes` add the stand-in's routes;
  // binds 127.0.0.1:port (0: any free port) and returns once serving. The error text on
  // failure.
  std::optional<std::string> Serve(int port, const std::optional<TLS>& tls,
                                   const std::function<void(httplib::Server&)>& addRoutes);

  // `handler` after the request is recorded.
  httplib::Server::Handler Recorded(httplib::Server::Handler handler);

 private:
  void AddTestHooks(httplib::Server& http);
  void Keep(const httplib::Request& req);  // records it

  std::string name_;
  std::string caPem_;
  bool tls_ = false;
  Faults faults_;
  mutable std::mutex mu_;  // guards requests_
  std::vector<RecordedRequest> requests_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace standin
