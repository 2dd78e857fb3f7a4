/*
 * Serves the token endpoint and the two resource-controller listings over plain HTTP from one
 * Impl, which holds the options and the token state under one mutex. Every route is wrapped by
 * Locked, so handlers run one at a time and can throw Reply to end with the controller's error
 * body. Token issues access tokens that Authorize then accepts. ListInstances and ListKeys filter
 * the configured items and hand them to Page, which cuts one page and builds next_url.
 */
#include "rcapi/server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/faults.h"
#include "common/http.h"

namespace rcapi {

using nlohmann::ordered_json;

namespace {

// Standard or URL-safe base64, the URL form without padding. Each full three-byte group gives four
// characters; one trailing byte gives two and a trailing pair gives three, so "ab" becomes "YWI"
// in the URL form and "YWI=" in the standard one.
std::string Base64(std::string_view data, bool url) {
  const char* alphabet = url ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                             : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    unsigned n =
        (unsigned char)data[i] << 16 | (unsigned char)data[i + 1] << 8 | (unsigned char)data[i + 2];
    for (int shift : {18, 12, 6, 0}) out += alphabet[(n >> shift) & 63];
  }
  if (std::size_t rest = data.size() - i; rest > 0) {
    unsigned n = (unsigned char)data[i] << 16;
    if (rest == 2) n |= (unsigned char)data[i + 1] << 8;
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    if (rest == 2) out += alphabet[(n >> 6) & 63];
    if (!url) out += rest == 2 ? "=" : "==";
  }
  return out;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// An answer that ends a handler early: the controller's error body.
struct Reply {
  int status;
  std::string message;
};

// Filter parameters a listing honours; the query of its next page repeats them.
constexpr const char* kInstanceFilters[] = {"name", "resource_id", "type"};
constexpr const char* kKeyFilters[] = {"name", "resource_id"};

// An absent parameter matches anything; a present one must be exactly equal.
bool Matches(const httplib::Request& req, const char* param, const std::string& value) {
  return !req.has_param(param) || req.get_param_value(param) == value;
}

}  // namespace

// The header names no algorithm and the signature is the fixed "x", so the token can be read but
// is not signed.
std::string MakeJWT(const std::string& claimsJSON) {
  return Base64(R"({"alg":"none","typ":"JWT"})", true) + "." + Base64(claimsJSON, true) + ".x";
}

struct Server::Impl {
  Server& server;
  Options options;

  // Also covers options.refreshTokens, which Token grows.
  std::mutex mu;  // guards everything below
  std::set<std::string> accessTokens;
  int issued = 0;
  int incidents = 0;

  // Incidents are numbered from 1, so the first failure reads incident-0001; the counter relies on
  // mu, which Locked holds.
  void Fail(httplib::Response& res, int status, const std::string& message) {
    ordered_json body = {{"error_code", status},
                         {"message", message},
                         {"incident_id", fmt::format("incident-{:04}", ++incidents)}};
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }

  // Every handler runs under the lock, after recording.
  httplib::Server::Handler Locked(httplib::Server::Handler f) {
    return server.Recorded([this, f](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu);
      try {
        f(req, res);
      } catch (const Reply& r) {
        Fail(res, r.status, r.message);
      }
    });
  }

  void Authorize(const httplib::Request& req) {
    // With no configured token anyone may list. Otherwise the Bearer value must be in
    // accessTokens, which holds the configured token and every token Token has issued; none is
    // ever removed.
    if (options.accessToken.empty()) return;
    std::string auth = req.get_header_value("Authorization");
    if (!auth.starts_with("Bearer ") || !accessTokens.contains(auth.substr(7))) {
      throw Reply{401, "The IAM token is missing, expired or not valid."};
    }
  }

  // One page of `items`, with the address of the next page when there is one.
  template <class T>
  void Page(const httplib::Request& req, httplib::Response& res,
            std::span<const char* const> filters, const std::vector<T>& items,
            std::function<ordered_json(const T&)> toJSON) {
    // limit and start default to perPage and 0; text that is not a number gives 400, as does a
    // limit below one. Example with 45 matches and perPage 20: start 0 returns items 0 to 19 with
    // next_url ending limit=20&start=20, and start 40 returns the last five with a null next_url.
    std::int64_t limit = options.perPage;
    std::size_t start = 0;
    try {
      if (req.has_param("limit")) limit = std::stoll(req.get_param_value("limit"));
      if (req.has_param("start")) start = std::stoull(req.get_param_value("start"));
    } catch (const std::exception&) {
      throw Reply{400, "The paging parameters are not valid."};
    }
    if (limit < 1) throw Reply{400, "The limit must be positive."};
    ordered_json resources = ordered_json::array();
    // A start past the end leaves end at items.size(), so the page is empty and has no next_url.
    std::size_t end = std::min(items.size(), start + static_cast<std::size_t>(limit));
    for (std::size_t i = start; i < end; ++i) resources.push_back(toJSON(items[i]));
    ordered_json next = nullptr;
    if (end < items.size()) {
      std::string url = req.path + "?";
      for (const char* name : filters) {
        if (req.has_param(name))
          url += fmt::format("{}={}&", name, standin::FormEscape(req.get_param_value(name)));
      }
      next = url + fmt::format("limit={}&start={}", limit, end);
    }
    // rows_count is the size of this page, not the number of all matches.
    ordered_json body = {
        {"rows_count", resources.size()}, {"next_url", next}, {"resources", resources}};
    res.set_content(body.dump(), "application/json");
  }

  void ListInstances(const httplib::Request& req, httplib::Response& res) {
    Authorize(req);
    std::vector<Instance> found;
    for (const Instance& i : options.instances) {
      if (Matches(req, "resource_id", i.resourceId) && Matches(req, "name", i.name) &&
          Matches(req, "type", "service_instance")) {
        found.push_back(i);
      }
    }
    Page<Instance>(req, res, kInstanceFilters, found, [](const Instance& i) {
      return ordered_json{{"guid", i.guid},
                          {"name", i.name},
                          {"resource_id", i.resourceId},
                          {"type", "service_instance"},
                          {"state", i.state}};
    });
  }

  void ListKeys(const httplib::Request& req, httplib::Response& res) {
    Authorize(req);
    std::vector<Key> found;
    for (const Key& k : options.keys) {
      if (Matches(req, "resource_id", k.resourceId) && Matches(req, "name", k.name)) {
        found.push_back(k);
      }
    }
    Page<Key>(req, res, kKeyFilters, found, [](const Key& k) {
      return ordered_json{{"id", k.id},
                          {"name", k.name},
                          {"resource_id", k.resourceId},
                          {"credentials",
                           {{"apikey", "apikey-" + k.id},
                            {"instance_id", k.instanceId},
                            {"kafka_admin_url", k.adminURL}}}};
    });
  }

  // The identity service answers with its own error body.
  static void IdentityFail(httplib::Response& res, int status, const std::string& code,
                           const std::string& message, const std::string& details) {
    // Unlike Fail, this draws no incident id.
    res.status = status;
    ordered_json body = {{"errorCode", code}, {"errorMessage", message}, {"errorDetails", details}};
    res.set_content(body.dump(), "application/json");
  }

  void Token(const httplib::Request& req, httplib::Response& res) {
    // The checks run in this order: client credentials (401), then grant type, then refresh token
    // (both 400).
    std::string basic = "Basic " + Base64(options.clientId + ":" + options.clientSecret, false);
    if (req.get_header_value("Authorization") != basic) {
      return IdentityFail(res, 401, "VDNIM0400E", "Unauthorized client.",
                          "The client credentials are not valid.");
    }
    if (req.get_param_value("grant_type") != "refresh_token") {
      return IdentityFail(res, 400, "VDNIM0400E", "Operation not supported.",
                          "Only the refresh_token grant is offered here.");
    }
    if (!options.refreshTokens.contains(req.get_param_value("refresh_token"))) {
      return IdentityFail(res, 400, "VDNIM0407E", "Provided refresh token is invalid.",
                          "The refresh token is expired or not valid.");
    }
    std::int64_t now = Now();
    ordered_json claims = {{"iam_id", "iam-stand-in"},
                           {"sub", "user@example.com"},
                           {"iat", now},
                           {"exp", now + options.tokenLifetime}};
    std::string access = MakeJWT(claims.dump());
    // New refresh tokens are refresh-1, refresh-2 and so on, and the token just presented stays
    // accepted.
    std::string refresh = fmt::format("refresh-{}", ++issued);
    accessTokens.insert(access);
    options.refreshTokens.insert(refresh);
    ordered_json body = {{"access_token", access},
                         {"refresh_token", refresh},
                         {"uaa_token", ""},
                         {"uaa_refresh_token", ""},
                         {"token_type", "Bearer"},
                         {"expires_in", options.tokenLifetime},
                         {"expiration", now + options.tokenLifetime}};
    res.set_content(body.dump(), "application/json");
  }

  void Routes(httplib::Server& s) {
    s.Post("/identity/token", Locked([this](const auto& req, auto& res) { Token(req, res); }));
    s.Get("/v2/resource_instances",
          Locked([this](const auto& req, auto& res) { ListInstances(req, res); }));
    s.Get("/v2/resource_keys", Locked([this](const auto& req, auto& res) { ListKeys(req, res); }));
    // These are added after the specific routes, which keep their own paths; any other GET or POST
    // gets a 404 in the controller's body with an incident id.
    auto notFound = Locked([](const auto& req, auto&) -> void {
      throw Reply{404, fmt::format("No resource {} {}.", req.method, req.path)};
    });
    s.Get(".*", notFound);
    s.Post(".*", notFound);
  }
};

Server::Server(Options options)
    : StandIn("rcapi"), impl_(std::make_unique<Impl>(*this, std::move(options))) {
  // Seeding the set lets Authorize check one set for both the configured and the issued tokens.
  if (!impl_->options.accessToken.empty()) impl_->accessTokens.insert(impl_->options.accessToken);
}

Server::~Server() { Stop(); }

std::optional<std::string> Server::Start() {
  // No TLS: plain HTTP on the configured port.
  return Serve(impl_->options.port, std::nullopt, [this](httplib::Server& s) { impl_->Routes(s); });
}

}  // namespace rcapi
