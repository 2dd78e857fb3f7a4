#include "plugin/commands/geo/geo_cluster_add.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "plugin/api/new_client.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/skeleton.h"
#include "sdk/text/text.h"
#include "sdk/trace/trace.h"

namespace orvel {
namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Every "%" starts two hexadecimal digits.
bool validEscapes(std::string_view text) {
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
    if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
  }
  return true;
}

// Letters, digits, "-._~", the sub-delimiters, ":" and escapes.
bool validUserInfo(std::string_view info) {
  return validEscapes(info) && std::all_of(info.begin(), info.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) ||
                  std::string_view("-._~!$&'()*+,;=:%@").find(c) != std::string_view::npos;
         });
}

// ":" and digits, or nothing.
bool validOptionalPort(std::string_view port) {
  return port.empty() ||
         (port.front() == ':' && std::all_of(port.begin() + 1, port.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
          }));
}

// A host name or "[IPv6]", with an optional port; the name itself must not be empty.
bool validHostPort(std::string_view host) {
  std::size_t nameEnd = std::min(host.rfind(':'), host.size());
  if (host.starts_with('[')) {
    std::size_t close = host.rfind(']');
    if (close == std::string_view::npos) return false;
    nameEnd = close + 1;
  }
  std::string_view name = host.substr(0, nameEnd);
  if (name.empty() || name == "[]" || !validOptionalPort(host.substr(nameEnd))) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (c == '%') {
      // Only non-ASCII bytes and "%" itself may be escaped in a host.
      std::string_view escape = name.substr(i, 3);
      if (escape.size() < 3 || !isHex(escape[1]) || !isHex(escape[2]) ||
          (escape != "%25" && escape[1] < '8')) {
        return false;
      }
      i += 2;
    } else if (c < 0x80 && !std::isalnum(c) &&
               std::string_view("-._~!$&'()*+,;=:[]<>\"").find(static_cast<char>(c)) ==
                   std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// An absolute request URI with the scheme http or https (any letter case) and a host.
bool isHTTPAddress(std::string_view url) {
  if (std::any_of(url.begin(), url.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    return false;
  }
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = sdk::text::Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  std::string_view rest = url.substr(colon + 1);
  rest = rest.substr(0, rest.find('?'));
  if (!rest.starts_with("//")) return false;  // "https:/path" has no host
  rest.remove_prefix(2);
  std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  if (slash != std::string_view::npos && !validEscapes(rest.substr(slash))) return false;
  std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    if (!validUserInfo(authority.substr(0, at))) return false;
    authority.remove_prefix(at + 1);
  }
  return validHostPort(authority);
}

}  // namespace

sdk::cli::CommandDefinition GetGeoClusterAddCommand(std::string_view ns, std::string_view cliName) {
  // Both texts tell which command of this CLI gives the destination's address and key.
  const Params cli = {{"CLI", std::string(cliName)}};
  return NewCommand("geo-cluster-add", ns, cliName, "GEOCLUSTER-ADD_DESCRIPTION",
                    "GEOCLUSTER-ADD_USAGE", Offered::PrivateOnly,
                    {
                        TextFlag("api-address, r", "GEOCLUSTER-ADD_ARG_REST_API_URL", cli),
                        TextFlag("api-key, k", "GEOCLUSTER-ADD_ARG_REST_API_KEY", cli),
                        TextFlag("name, n", "GEOCLUSTER-ADD_ARG_NAME"),
                        SwitchFlag("skip-ssl-validation, s", "GEOCLUSTER-ADD_ARG_SKIP_SSL_VALIDN"),
                        SwitchFlag("json", "GEOCLUSTER_ARG_JSON"),
                    });
}

void GeoClusterAdd::Run(const sdk::cli::CommandLine&) {
  if (!FlagGiven(ui_, settings_.RestApiUrl, "GEOCLUSTER-ADD_ARG_RESTAPI_REQUIRED")) return;
  if (!isHTTPAddress(settings_.RestApiUrl)) {
    return ui_.FailedUsage(T("GEOCLUSTER-ADD_ARG_RESTAPI_INVALID_URL"));
  }
  if (!FlagGiven(ui_, settings_.RestApiKey, "GEOCLUSTER-ADD_ARG_RESTAPI_KEY_REQUIRED")) return;
  // The key is the destination's credential. A server may quote it back anywhere (its error
  // message, a body), where the masking by member name cannot see it.
  if (auto* trace = api::CurrentTrace()) trace->HideEverywhere(settings_.RestApiKey);
  auto added = api_.AddGeoCluster(settings_.Name, settings_.RestApiUrl, settings_.RestApiKey,
                                  settings_.SkipSslValidation, settings_.Json);
  if (!added) {
    sdk::Error err = added.error();
    err.message = sdk::trace::HideValue(err.message, settings_.RestApiKey);
    added = err;
  }
  ShowFetched(ui_, added, settings_.Json,
              [this](const std::string& id) { ui_.Say(T("GEOCLUSTER-ADD_SUCCESS"), id); });
}

}  // namespace orvel
