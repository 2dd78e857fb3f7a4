/*
 * Checks that the configured APIEndpoint is a text shaped like a URL and extracts its host.
 * ParseTarnisEndpoint rejects control characters, cuts off the fragment and query, and accepts an
 * optional scheme. When an authority follows, it drops any user info and a numeric port. The
 * returned text is always the original value, unchanged.
 */
#include "plugin/config/tarnis_endpoint.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <string_view>

#include "sdk/trace/trace.h"

namespace orvel::config {
namespace {

// These are the characters allowed after the first letter of a URL scheme.
bool isSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool isDigits(std::string_view s) {
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

sdk::Expected<TarnisEndpoint> ParseTarnisEndpoint(const nlohmann::json& value) {
  if (!value.is_string()) return sdk::Error{"the value of APIEndpoint is not a text"};
  const std::string text = value.get<std::string>();
  auto bad = [&](std::string_view reason) {
    return sdk::Error{
        fmt::format("\"{}\" is not a URL: {}", sdk::trace::HideUserInfo(text), reason)};
  };
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return bad("control character");
  }

  std::string_view rest = text;
  rest = rest.substr(0, rest.find('#'));
  rest = rest.substr(0, rest.find('?'));
  const std::size_t colon = rest.find(':');
  // A leading colon, as in ":80", cannot start a scheme.
  if (colon == 0) return bad("missing scheme");
  bool hasScheme =
      colon != std::string_view::npos && std::isalpha(static_cast<unsigned char>(rest.front()));
  for (std::size_t i = 1; hasScheme && i < colon; ++i) hasScheme = isSchemeChar(rest[i]);
  if (hasScheme) {
    rest.remove_prefix(colon + 1);
  } else if (rest.substr(0, rest.find('/')).find(':') != std::string_view::npos) {
    return bad("colon in the first path segment");
  }
  // With no "//" there is no authority, so the address is accepted with an empty host.
  if (!rest.starts_with("//")) return TarnisEndpoint{text, ""};

  // When no '/' follows, npos - 2 still reaches past the end, so the host runs to the end of the
  // text.
  std::string_view host = rest.substr(2, rest.find('/', 2) - 2);
  // rfind keeps only what follows the last '@', so the user info is dropped even when it contains
  // '@'.
  if (std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  std::size_t portColon = host.rfind(':');
  if (host.starts_with('[')) {
    // An IPv6 literal keeps its brackets, so that a port can follow it in the addresses made.
    std::size_t close = host.find(']');
    if (close == std::string_view::npos) return bad("missing ']' in host");
    // "[::1]:8080" puts portColon just past ']', while "[::1]" leaves none; colons inside the
    // brackets are never taken for the port.
    portColon = close + 1 < host.size() ? close + 1 : std::string_view::npos;
    if (portColon != std::string_view::npos && host[portColon] != ':') {
      return bad("text after the IPv6 host");
    }
  }
  if (portColon != std::string_view::npos) {
    if (!isDigits(host.substr(portColon + 1))) return bad("invalid port");
    host = host.substr(0, portColon);
  }
  return TarnisEndpoint{text, std::string(host)};
}

}  // namespace orvel::config
