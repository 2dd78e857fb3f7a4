/*
 * Defines and runs `init`. RunInit builds the public or private clients for the current cloud and
 * passes them to InitCmd, whose Run reads the command line alone and picks a flow. The private
 * flow takes the platform endpoint from the platform configuration and finds NodePort admin
 * services through Kubernetes by label selector. It then settles on one Helm release (given, the
 * only one, or chosen) and builds the admin address from the endpoint's host and that release's
 * node port. It checks the address's status, reports the UI and bootstrap addresses and stores the
 * settings. Every step adds a row to one table, which is printed at the end or before the first
 * failure.
 */
#include "plugin/commands/init/init.h"

#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "plugin/commands/definition.h"
#include "plugin/config/tarnis_endpoint.h"
#include "plugin/i18n/i18n.h"
#include "plugin/mode.h"
#include "plugin/models/common.h"
#include "plugin/token_check.h"
#include "sdk/trace/trace.h"

namespace orvel {
namespace {

// Only the private platform's tool is ever named in the private flow's messages.
constexpr const char* kPrivateCLI = "tarnix";

// Label selectors for the admin, UI and proxy services; the last two are completed with the Helm
// release name.
constexpr const char* kAdminSelector = "app=dravik-ov,component=restproxy";
constexpr const char* kUISelector = "app=dravik-ov,component=ui,release=";
constexpr const char* kProxySelector = "app=dravik-ov,component=proxy,release=";

// The namespace and admin node port of one release's admin service; the port stays 0 when the
// service lists no ports.
struct releaseInfo {
  std::string ns;
  std::int32_t port = 0;
};

// The node port of the first port of the first NodePort service; 0 when there is none.
std::int32_t firstNodePort(const std::vector<kube::Service>& services) {
  // Services of other types are skipped, so a non-NodePort service listed first does not give its
  // port.
  for (const auto& service : services) {
    if (service.type != "NodePort") continue;
    return service.ports.empty() ? 0 : service.ports.front().nodePort;
  }
  return 0;
}

// The Kafka bootstrap port: in each NodePort service only its first port named "bootstrap"
// counts, and the first of those that is exposed wins; 0 when none is.
std::int32_t bootstrapNodePort(const std::vector<kube::Service>& services) {
  for (const auto& service : services) {
    if (service.type != "NodePort") continue;
    for (const auto& port : service.ports) {
      if (port.name != "bootstrap") continue;
      // A bootstrap port with node port 0 ends the search in this service only. For example, a
      // service whose bootstrap port is 0, followed by one whose bootstrap port is 31092, gives
      // 31092.
      if (port.nodePort != 0) return port.nodePort;
      break;
    }
  }
  return 0;
}

// Picks one of four texts by which of namespace and Helm release were given, so the message names
// only what narrowed the search.
std::string noServicesMessage(const config::Config& settings) {
  const Params params = {{"Namespace", settings.Namespace}, {"HelmRelease", settings.HelmRelease}};
  if (settings.Namespace.empty()) {
    return T(settings.HelmRelease.empty() ? "INIT_NO_OV_API_SERVICES_NO_NS"
                                          : "INIT_NO_OV_API_SERVICES_NO_NS_WITH_HELM_RELEASE",
             params);
  }
  return T(settings.HelmRelease.empty() ? "INIT_NO_OV_API_SERVICES"
                                        : "INIT_NO_OV_API_SERVICES_WITH_HELM_RELEASE",
           params);
}

// Shared by the three service listings, so each of their failures names the platform's tool the
// same way.
std::string listServicesFailure(const sdk::Error& error) {
  return T("INIT_LIST_SERVICES_FAILURE", {{"Error", error.message}, {"CLI", kPrivateCLI}});
}

}  // namespace

sdk::cli::CommandDefinition GetInitCommand(std::string_view ns, std::string_view cliName) {
  const bool isPublic = IsPublicName(cliName);
  // On the public cloud the instance is found through the account, or its address is given;
  // there is no Kubernetes namespace or Helm release to name.
  std::vector<sdk::cli::FlagDefinition> flags;
  if (isPublic) {
    flags = {TextFlag("instance-name, i", "INIT_ARG_INSTANCE_NAME"),
             TextFlag("api-url, a", "INIT_ARG_APIENDPOINT")};
  } else {
    flags = {TextFlag("namespace, n", "INIT_ARG_NAMESPACE"),
             TextFlag("helm-release, r", "INIT_ARG_HELM_RELEASE")};
  }
  return NewCommand("init", ns, cliName, "INIT_DESCRIPTION",
                    isPublic ? "INIT_USAGE_PUBLIC" : "INIT_USAGE", Offered::InBothModes,
                    std::move(flags));
}

int RunInit(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
            const sdk::cli::CommandLine& cli) {
  // The mode follows the cloud's name; the public path needs a valid login before the account
  // client is built.
  if (IsPublicName(context.CloudName())) {
    if (!CheckAndRefreshToken(ui, context)) return 1;
    auto rcAPIClient =
        api::NewRCAPIClient(context, api::ResourceControllerEndpoint(context.IAMEndpoint()));
    // Public mode has no Kubernetes client and no platform configuration, so both are passed as
    // null.
    InitCmd(ui, nullptr, context, api::NewAPIClientFromConfig, nullptr, rcAPIClient.get()).Run(cli);
  } else {
    if (!LoadPrivateConfiguration(ui)) return 1;
    auto kubeClient = kube::GetKubeClientSet(context.HTTPTimeout());
    if (!kubeClient) {
      ui.Failed(
          T("INIT_KUBECTL_FAILURE", {{"Error", kubeClient.error().message}, {"CLI", kPrivateCLI}}));
      return 0;
    }
    InitCmd(ui, &*kubeClient, context, api::NewAPIClientFromConfig, &config::TarnisConfig(),
            nullptr)
        .Run(cli);
  }
  // The exit code follows the context's configuration error state, not whether Run reported a
  // failure.
  return context.ConfigurationError() ? 1 : 0;
}

InitCmd::InitCmd(sdk::terminal::UI& ui, const kube::KubeClient* kubeClient,
                 sdk::plugin::PluginContext& pluginContext,
                 api::APIClientProvider apiClientProvider, const nlohmann::json* tarnisConfig,
                 api::RCAPIClient* rcAPIClient)
    : ui_(ui),
      kubeClient_(kubeClient),
      pluginContext_(pluginContext),
      apiClientProvider_(std::move(apiClientProvider)),
      tarnisConfig_(tarnisConfig),
      rcAPIClient_(rcAPIClient) {}

void InitCmd::Run(const sdk::cli::CommandLine& cli) {
  // Init starts from the command line alone: what an earlier init stored must not steer it.
  config::Config settings = config::ReadPluginConfig(cli, pluginContext_.PluginConfig(), false);
  if (IsPublicName(pluginContext_.CloudName())) {
    runPublic(settings);
  } else {
    runPrivate(settings);
  }
}

void InitCmd::runPrivate(config::Config& settings) {
  const nlohmann::json* endpointValue = nullptr;
  // A missing configuration, one that is not an object, and one without the key all lead to the
  // same no-endpoint failure.
  if (tarnisConfig_ != nullptr && tarnisConfig_->is_object()) {
    auto it = tarnisConfig_->find("APIEndpoint");
    if (it != tarnisConfig_->end()) endpointValue = &*it;
  }
  if (endpointValue == nullptr) {
    ui_.Failed(T("INIT_NO_TARNIS_ENDPOINT", {{"CLI", kPrivateCLI}}));
    return;
  }
  auto endpoint = config::ParseTarnisEndpoint(*endpointValue);
  if (!endpoint) {
    ui_.Failed(T("INIT_TARNIS_CONFIG_PROBLEM",
                 {{"Error", endpoint.error().message}, {"CLI", kPrivateCLI}}));
    return;
  }

  // What was found so far stays visible when a later step fails.
  sdk::terminal::Table table = ui_.Table({"", ""});
  // Any user info in the endpoint is hidden before it is shown.
  table.Add({T("INIT_TARNIS_ENDPOINT"), sdk::trace::HideUserInfo(endpoint->text)});
  auto fail = [&](const std::string& message) {
    table.Print();
    ui_.Failed(message);
  };

  // Without a Helm release, the selector matches the admin services of every release; with one, it
  // is narrowed by the release label.
  std::string selector = kAdminSelector;
  if (!settings.HelmRelease.empty()) selector += ",release=" + settings.HelmRelease;
  auto services = kubeClient_->ListServices(settings.Namespace, selector);
  if (!services) return fail(listServicesFailure(services.error()));

  // One name per service, in listing order; a name found in two namespaces keeps the later.
  std::map<std::string, releaseInfo> releases;
  std::vector<std::string> names;
  for (const auto& service : *services) {
    if (service.type != "NodePort") continue;
    auto label = service.labels.find("release");
    // A service without a release label is kept under the empty name.
    std::string name = label == service.labels.end() ? "" : label->second;
    releases[name] = {service.ns, service.ports.empty() ? 0 : service.ports.front().nodePort};
    names.push_back(std::move(name));
  }

  if (names.empty()) return fail(noServicesMessage(settings));
  if (settings.HelmRelease.empty()) {
    // A single release is taken without asking; several releases need the user's choice, which
    // cannot be skipped.
    if (names.size() == 1) {
      settings.HelmRelease = names.front();
    } else if (auto err = ui_.ChoicesPrompt(T("INIT_SELECT_HELM_RELEASE"), names,
                                            {.Required = true, .HideDefault = true})
                              .Resolve(settings.HelmRelease)) {
      return fail(T("INIT_SELECT_HELM_RELEASE_FAILURE", {{"Error", err->message}}));
    }
  }

  const releaseInfo release = releases[settings.HelmRelease];
  // The namespace comes from the found service and overrides any namespace flag, so the UI and
  // proxy lookups below search where the admin service is.
  settings.Namespace = release.ns;
  table.Add({T("INIT_NAMESPACE"), settings.Namespace});
  table.Add({T("INIT_HELM_RELEASE"), settings.HelmRelease});
  settings.APIURL = fmt::format("https://{}:{}", endpoint->host, release.port);
  table.Add({T("INIT_OV_ENDPOINT"), settings.APIURL});

  // The status call proves that the address answers before anything is stored.
  auto status = apiClientProvider_(settings.APIURL, pluginContext_)->Status();
  if (!status) return fail(T("API_REQUEST_FAILURE", {{"Error", status.error().message}}));
  table.Add({T("INIT_OV_API_STATUS"), status->Status});

  // The UI and proxy lookups are narrowed to this release's namespace and name; when no NodePort
  // service is found, port 0 is shown instead of a failure.
  auto ui = kubeClient_->ListServices(settings.Namespace, kUISelector + settings.HelmRelease);
  if (!ui) return fail(listServicesFailure(ui.error()));
  table.Add(
      {T("INIT_OV_UI_ENDPOINT"), fmt::format("https://{}:{}", endpoint->host, firstNodePort(*ui))});

  auto proxy = kubeClient_->ListServices(settings.Namespace, kProxySelector + settings.HelmRelease);
  if (!proxy) return fail(listServicesFailure(proxy.error()));
  table.Add({T("INIT_OV_BOOTSTRAP_ENDPOINT"),
             fmt::format("{}:{}", endpoint->host, bootstrapNodePort(*proxy))});

  // The table is printed before storing, so a store failure appears after the found addresses.
  table.Print();
  if (store(settings)) ui_.Ok();
}

// "OK" only once the address is stored: a settings file that cannot be written would
// otherwise leave every later command without it after a reported success.
bool InitCmd::store(const config::Config& settings) {
  if (auto err = config::StorePluginConfig(settings)) {
    ui_.Failed(T("CONFIG_PROBLEM", {{"Error", err->message}}));
    return false;
  }
  return true;
}

}  // namespace orvel
