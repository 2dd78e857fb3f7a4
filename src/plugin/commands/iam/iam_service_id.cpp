#include "plugin/commands/iam/iam_service_id.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetIamServiceIdCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command = NewCommand("iam-service-id", ns, cliName,
                                         "IAM-SERVICE-ID_DESCRIPTION", "IAM-SERVICE-ID_USAGE");
  command.flags = {TextFlag("name, n", "IAM-SERVICE-ID_ARG_SERVICE_ID_NAME")};
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
