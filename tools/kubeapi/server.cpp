/*
 * Answers a Kubernetes client's discovery and service-listing requests from the fixed services in
 * Options, and uses v1 Status bodies for refusals. Start picks HTTPS unless plain and registers
 * three GET routes, each wrapped by Recorded. Every route checks the Authorization header first.
 * ListServices then applies the namespace allow-list (403), the label selector (400) and the
 * namespace filter, in that order. ParseServices fills the services before Start, and after that
 * the handlers only read the options.
 */
#include "kubeapi/server.h"

#include <fmt/format.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace kubeapi {
namespace {

using nlohmann::json;

// EVP_EncodeBlock writes four padded characters per three input bytes, so 4 * ceil(n / 3) is the
// exact length: the 9 bytes of "user:pass" become 12 characters, and 2 bytes become 4 ending in
// one '='.
std::string Base64(const std::string& in) {
  std::string out(4 * ((in.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                  reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  return out;
}

json Status(int code, const std::string& reason, const std::string& message) {
  return {{"kind", "Status"},    {"apiVersion", "v1"}, {"metadata", json::object()},
          {"status", "Failure"}, {"message", message}, {"reason", reason},
          {"code", code}};
}

void Fail(httplib::Response& res, int code, const std::string& reason, const std::string& message) {
  res.status = code;
  res.set_content(Status(code, reason, message).dump(), "application/json");
}

// "key=value" (or "key==value") terms joined by commas, all of which must hold; nullopt when
// malformed.
using Terms = std::vector<std::pair<std::string, std::string>>;
// Each term splits at its first '=', and a second '=' right after it is skipped, so
// "app=web,tier==db" gives {app, web} and {tier, db}. An empty selector gives no terms, and no
// terms match every service. The whole selector fails on a term without '=', an empty key, or any
// character in key or value other than letters, digits, '.', '-', '_' and '/'. So "app!=web" and
// "a=b=c" fail, while "app=" keeps an empty value.
std::optional<Terms> ParseSelector(const std::string& selector) {
  Terms terms;
  if (selector.empty()) return terms;
  const auto bad = [](char c) {
    return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' &&
           c != '/';
  };
  std::istringstream in(selector);
  for (std::string term; std::getline(in, term, ',');) {
    const size_t eq = term.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = term.substr(0, eq);
    const std::string value = term.substr(term.compare(eq, 2, "==") == 0 ? eq + 2 : eq + 1);
    if (key.empty() || std::any_of(key.begin(), key.end(), bad) ||
        std::any_of(value.begin(), value.end(), bad)) {
      return std::nullopt;
    }
    terms.emplace_back(key, value);
  }
  return terms;
}

// A nodePort of 0 is left out of the port, and every port is reported as TCP.
json ToJson(const Service& s) {
  json ports = json::array();
  for (const Port& p : s.ports) {
    json port = {{"name", p.name}, {"protocol", "TCP"}};
    if (p.nodePort != 0) port["nodePort"] = p.nodePort;
    ports.push_back(port);
  }
  return {{"metadata", {{"name", s.name}, {"namespace", s.ns}, {"labels", s.labels}}},
          {"spec", {{"type", s.type}, {"ports", ports}}}};
}

// Who the request authenticated as, for the texts of refusals.
std::string UserOf(const httplib::Request& req, const Options& options) {
  // A client certificate's common name comes first. SSL_get1_peer_certificate takes a reference,
  // hence the X509_free. An empty name falls through to the configured credentials, and a basic
  // credential without ':' gives the whole string as the user.
  if (req.ssl) {
    if (X509* cert = SSL_get1_peer_certificate(req.ssl)) {
      char cn[256] = "";
      X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, cn, sizeof cn);
      X509_free(cert);
      if (*cn) return cn;
    }
  }
  if (!options.basic.empty()) return options.basic.substr(0, options.basic.find(':'));
  if (!options.token.empty()) return "token-user";
  return "system:anonymous";
}

// False after answering 401 when the request lacks the credentials the server asks for.
bool Authenticated(const httplib::Request& req, httplib::Response& res, const Options& options) {
  const std::string auth = req.get_header_value("Authorization");
  // The header must equal the expected text exactly, scheme word and single space included; with
  // neither token nor basic set, every request passes.
  if ((!options.token.empty() && auth != "Bearer " + options.token) ||
      (!options.basic.empty() && auth != "Basic " + Base64(options.basic))) {
    Fail(res, 401, "Unauthorized", "Unauthorized");
    return false;
  }
  return true;
}

// The discovery documents a client such as kubectl reads before it lists a resource: the core
// group's one version, no named groups, and services as the one resource of v1.
std::optional<json> Discovery(const std::string& path) {
  // Only the three paths the discovery route admits get a value.
  if (path == "/api") return json{{"kind", "APIVersions"}, {"versions", {"v1"}}};
  if (path == "/apis") {
    return json{{"kind", "APIGroupList"}, {"apiVersion", "v1"}, {"groups", json::array()}};
  }
  if (path == "/api/v1") {
    return json{{"kind", "APIResourceList"},
                {"groupVersion", "v1"},
                {"resources",
                 {{{"name", "services"},
                   {"singularName", "service"},
                   {"namespaced", true},
                   {"kind", "Service"},
                   {"verbs", {"get", "list"}},
                   {"shortNames", {"svc"}}}}}};
  }
  return std::nullopt;
}

void ListServices(const httplib::Request& req, httplib::Response& res, const Options& options,
                  const std::string& ns) {
  if (!Authenticated(req, res, options)) return;
  const auto& allowed = options.allowedNamespaces;
  // An empty `ns` is the cluster-scope listing, so a non-empty allow-list refuses it unless the
  // list holds the empty name.
  if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), ns) == allowed.end()) {
    const std::string scope =
        ns.empty() ? "at the cluster scope" : fmt::format("in the namespace \"{}\"", ns);
    return Fail(res, 403, "Forbidden",
                fmt::format("services is forbidden: User \"{}\" cannot list resource \"services\" "
                            "in API group \"\" {}",
                            UserOf(req, options), scope));
  }
  // The namespace check runs before the selector is parsed, so a forbidden request with a bad
  // selector gets 403, not 400.
  const std::string selector = req.get_param_value("labelSelector");
  const auto terms = ParseSelector(selector);
  if (!terms) {
    return Fail(
        res, 400, "BadRequest",
        fmt::format("unable to parse requirement: invalid label selector \"{}\"", selector));
  }
  json items = json::array();
  for (const Service& s : options.services) {
    // A service matches when it has every selector key with an equal value; labels the selector
    // doesn't name are ignored.
    const bool match = std::all_of(terms->begin(), terms->end(), [&](const auto& term) {
      const auto it = s.labels.find(term.first);
      return it != s.labels.end() && it->second == term.second;
    });
    if ((ns.empty() || s.ns == ns) && match) items.push_back(ToJson(s));
  }
  const json list = {{"kind", "ServiceList"},
                     {"apiVersion", "v1"},
                     {"metadata", {{"resourceVersion", "1"}}},
                     {"items", items}};
  res.set_content(list.dump(), "application/json");
}

}  // namespace

// `out` is replaced only once every entry has parsed, so on error it keeps its old contents.
// json::at makes namespace and name required. Labels and ports default to none, type to ClusterIP,
// a port's name to empty and its nodePort to 0. Any json::exception, from bad syntax to a wrong
// value type, becomes the returned text.
std::optional<std::string> ParseServices(const std::string& text, std::vector<Service>& out) {
  try {
    std::vector<Service> services;
    for (const json& j : json::parse(text)) {
      Service s{j.at("namespace").get<std::string>(),
                j.at("name").get<std::string>(),
                j.value("labels", std::map<std::string, std::string>()),
                j.value("type", "ClusterIP"),
                {}};
      for (const json& p : j.value("ports", json::array())) {
        s.ports.push_back({p.value("name", ""), p.value("nodePort", 0)});
      }
      services.push_back(std::move(s));
    }
    out = std::move(services);
    return std::nullopt;
  } catch (const json::exception& e) {
    return std::string("bad services file: ") + e.what();
  }
}

std::unique_ptr<Server> Server::Start(Options options, std::string& error, int port) {
  std::unique_ptr<Server> s(new Server(std::move(options)));
  const Options& opts = s->options_;
  std::optional<standin::TLS> tls;
  // Unless plain, TLS gets the configured key pair and the client CA PEM, and either may be empty.
  if (!opts.plain) tls = standin::TLS{.cert = opts.serverCert, .clientCA = opts.clientCAPem};
  // The handlers hold references into s->options_, which lives as long as the Server that owns the
  // routes.
  auto err = s->Serve(port, tls, [&server = *s, &opts](httplib::Server& http) {
    // httplib matches the pattern against the whole path, so only /api, /api/v1 and /apis get
    // here, and Discovery's result is never empty.
    http.Get("/api(/v1)?|/apis",
             server.Recorded([&opts](const httplib::Request& req, httplib::Response& res) {
               if (Authenticated(req, res, opts))
                 res.set_content(Discovery(req.path)->dump(), "application/json");
             }));
    http.Get("/api/v1/services",
             server.Recorded([&opts](const httplib::Request& req, httplib::Response& res) {
               ListServices(req, res, opts, "");
             }));
    // [^/]+ limits the namespace to one path segment, handed on as req.matches[1].
    http.Get("/api/v1/namespaces/([^/]+)/services",
             server.Recorded([&opts](const httplib::Request& req, httplib::Response& res) {
               ListServices(req, res, opts, req.matches[1]);
             }));
    // Only 404 answers are rewritten into a NotFound Status; every other status keeps its body.
    http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
      if (res.status == 404) Fail(res, 404, "NotFound", "the server could not find " + req.path);
    });
  });
  // Returning null destroys the Server, and its destructor calls Stop.
  if (err) {
    error = *err;
    return nullptr;
  }
  return s;
}

Server::~Server() { Stop(); }

}  // namespace kubeapi
