// HTTP plumbing the stand-ins share: the requests a test looks at afterwards, and form encoding.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
}  // namespace httplib

namespace standin {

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
