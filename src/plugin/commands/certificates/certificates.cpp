#include "plugin/commands/certificates/certificates.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetCertificatesCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("certificates", ns, cliName, "CERTS_DESCRIPTION", "CERTS_USAGE");
  command.flags = {
      TextFlag("format", "CERTS_ARG_FORMAT"),
      TextFlag("file", "CERTS_ARG_FILE"),
      SwitchFlag("force", "CERTS_ARG_OVERWRITE"),
      TraceFlag(),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
