// Before a public-mode command talks to a server: a usable login token must be in place.
#pragma once

#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// True when a token is in place, refreshed when it is about to expire; otherwise reports
// INIT_NO_LOGIN, after which the run ends with status 1.
bool CheckAndRefreshToken(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context);

}  // namespace orvel
