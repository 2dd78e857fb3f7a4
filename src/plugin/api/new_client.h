// Making the admin API client from the host context: trace, TLS, time limit and headers as
// the host and the private platform configure them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "plugin/api/client.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/rest/client.h"
#include "sdk/trace/trace.h"

namespace orvel::api {

// HTTP options for the host's settings. The first call installs the request trace for the
// host's trace setting.
sdk::rest::Options NewHTTPClient(sdk::plugin::PluginContext& context);

std::unique_ptr<APIClient> NewAPIClientFromConfig(const std::string& endpoint,
                                                  sdk::plugin::PluginContext& context);

// What `init` is handed so that it can reach an address it has only just worked out.
using APIClientProvider =
    std::function<std::unique_ptr<APIClient>(const std::string&, sdk::plugin::PluginContext&)>;

// The request trace of this run, or null when tracing is off.
sdk::trace::Printer* CurrentTrace();
// Closes a trace file at the end of the run.
void CloseTrace();

}  // namespace orvel::api
