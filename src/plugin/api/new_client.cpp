#include "plugin/api/new_client.h"

#include <iostream>

#include "plugin/api/api_client.h"
#include "plugin/config/config.h"
#include "plugin/mode.h"
#include "plugin/version/version.h"

namespace orvel::api {
namespace {

std::unique_ptr<sdk::trace::Printer>& Trace() {
  static std::unique_ptr<sdk::trace::Printer> printer;
  return printer;
}

}  // namespace

sdk::rest::Options NewHTTPClient(sdk::plugin::PluginContext& context) {
  // One printer for the run: the trace setting cannot change meanwhile, and clients made
  // earlier (init makes several) keep pointing at it.
  if (!Trace()) Trace() = sdk::trace::Printer::ForSetting(context.Trace(), std::cerr);
  // Only an explicit "true" turns verification off; an unreadable setting keeps it on.
  bool sslDisabled = IsPublicName(context.CloudName())
                         ? context.IsSSLDisabled()
                         : config::GetTarnisBool("SSLDisabled").value_or(false);
  return sdk::rest::Options{.verifyTLS = !sslDisabled,
                            .timeoutSeconds = static_cast<long>(context.HTTPTimeout()),
                            .trace = Trace().get()};
}

std::unique_ptr<APIClient> NewAPIClientFromConfig(const std::string& endpoint,
                                                  sdk::plugin::PluginContext& context) {
  bool publicMode = IsPublicName(context.CloudName());
  std::string authorization;
  if (publicMode) {
    authorization = context.IAMToken();
  } else if (auto token = config::GetTarnisText("access-token")) {
    authorization = "Bearer " + *token;
  }
  sdk::rest::Client client(NewHTTPClient(context),
                           DefaultHeader(authorization, version::UserAgent()));
  return std::make_unique<apiClient>(endpoint, publicMode ? "cli" : "api", std::move(client));
}

sdk::trace::Printer* CurrentTrace() { return Trace().get(); }

void CloseTrace() {
  if (Trace() && Trace()->WritesToFile()) Trace()->Close();
}

}  // namespace orvel::api
