// The public-cloud flow of `ov init`.
//
// PLACEHOLDER: the account-based flow (instance and service key through the resource
// controller, or a given --api-url) replaces this body. Until then public init must not pass
// for a success.
#include <cstdlib>

#include "plugin/commands/init.h"

namespace orvel {

void InitCmd::runPublic(config::Config&) {
  ui_.Failed("The 'init' command is not available yet.");
  std::exit(1);
}

}  // namespace orvel
