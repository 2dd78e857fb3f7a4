// Fault injection shared by the stand-ins: a test puts an answer of its own in place of the
// stand-in's for a chosen request.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

struct Fault {
  std::string method = {};  // any method when empty
  std::string path = {};
  int status = 500;
  std::string contentType = "application/json";
  // Sent as it is, so an error body may carry an "error_code" other than the status; none
  // when empty.
  std::string body = {};
  int delayMs = 0;
  int skip = 0;  // matching requests let through first
  // The connection ends after this many bytes of `body`, its full length announced.
  std::optional<std::size_t> truncateAt = std::nullopt;
};

class Faults {
 public:
  void Add(Fault fault);
  // The first fault that matches `req`, taken out of the list.
  std::optional<Fault> Take(const httplib::Request& req);
  // Answers with `fault`, after its delay.
  static void Apply(const Fault& fault, httplib::Response& res);

 private:
  std::mutex mu_;
  std::vector<Fault> faults_;
};

}  // namespace standin
