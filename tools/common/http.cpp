/*
 * Copies an httplib request into a RecordedRequest with lower-cased header names, so Header
 * lookups ignore the client's casing; it also form-encodes query text.
 */
#include "common/http.h"

#include <httplib.h>

#include <cctype>

#include <fmt/format.h>

namespace standin {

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
      // Any other byte becomes %XX: '/' becomes %2F, and each byte of a multibyte character is
      // escaped on its own.
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

}  // namespace standin
