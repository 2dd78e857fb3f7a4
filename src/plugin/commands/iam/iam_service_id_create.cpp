#include "plugin/commands/iam/iam_service_id_create.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetIamServiceIdCreateCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("iam-service-id-create", ns, cliName, "IAM-SERVICE-ID-CREATE_DESCRIPTION",
                 "IAM-SERVICE-ID-CREATE_USAGE");
  command.flags = {
      TextFlag("name, n", "IAM-SERVICE-ID-CREATE_ARG_NAME"),
      TextFlag("description, d", "IAM-SERVICE-ID-CREATE_ARG_DESCRIPTION"),
      TextFlag("role, r", "IAM-SERVICE-ID-CREATE_ARG_ROLE"),
      TextFlag("topic, t", "IAM-SERVICE-ID-CREATE_ARG_TOPIC"),
      TextFlag("group, g", "IAM-SERVICE-ID-CREATE_ARG_GROUP"),
      TextFlag("txnid, x", "IAM-SERVICE-ID-CREATE_ARG_TXNID"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
