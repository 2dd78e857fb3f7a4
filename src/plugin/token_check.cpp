#include "plugin/token_check.h"

#include <chrono>

#include "plugin/i18n/i18n.h"
#include "sdk/authentication/iam_token.h"

namespace orvel {

bool CheckAndRefreshToken(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context) {
  std::string token = context.IAMToken();
  if (!token.empty()) {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    if (!sdk::authentication::IsTokenExpired(sdk::authentication::NewIAMTokenInfo(token), now)) {
      return true;
    }
    // Why a refresh failed is not shown: the cure is the same whatever the cause.
    if (context.RefreshIAMToken()) return !context.ConfigurationError();
  }
  ui.Failed(T("INIT_NO_LOGIN"));
  return false;
}

}  // namespace orvel
