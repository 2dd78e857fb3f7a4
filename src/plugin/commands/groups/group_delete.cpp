/*
 * Defines private-only group-delete with group and force flags, then runs it. Run takes the group
 * ID and asks for confirmation unless --force was given. It then sends one delete request and
 * reports a success message naming the group.
 */
#include "plugin/commands/groups/group_delete.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::CommandDefinition GetGroupDeleteCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("group-delete", ns, cliName, "GROUP-DELETE_DESCRIPTION", "GROUP-DELETE_USAGE",
                    Offered::PrivateOnly,
                    {
                        TextFlag("group, g", "GROUP-DELETE_ARG_GROUP"),
                        SwitchFlag("force, f", "GROUP-DELETE_ARG_FORCE"),
                    });
}

void GroupDelete::Run(const sdk::cli::CommandLine& cli) {
  auto id = RequireSubject(ui_, cli, settings_.Group, T("GROUP_ARG_GROUP_REQUIRED"), true);
  if (!id) return;
  // A refusal ends Run here after the canceled text, and no request is sent.
  if (!ConfirmUnlessForced(ui_, settings_.Force,
                           sdk::terminal::FormatMessage(T("GROUP-DELETE_CONFIRM"), *id),
                           T("GROUP-DELETE_CANCELED"))) {
    return;
  }
  // The ID is formatted into both the confirmation and the success message, so the person sees
  // which group was meant.
  ShowDone(ui_, api_.DeleteGroup(*id),
           sdk::terminal::FormatMessage(T("GROUP-DELETE_SUCCESS"), *id));
}

}  // namespace orvel
