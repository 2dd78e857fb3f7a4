/*
 * Implements `topic-delete`. Run resolves the topic name, asks for confirmation unless --force is
 * given, then sends one delete request and prints its outcome.
 */
#include "plugin/commands/topics/topic_delete.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::CommandDefinition GetTopicDeleteCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("topic-delete", ns, cliName, "TOPIC-DELETE_DESCRIPTION", "TOPIC-DELETE_USAGE",
                    Offered::InBothModes,
                    {
                        TextFlag("name, n", "TOPIC_NAME"),
                        SwitchFlag("force, f", "TOPIC-DELETE_ARG_FORCE"),
                    });
}

void TopicDelete::Run(const sdk::cli::CommandLine& cli) {
  auto name = RequireSubject(ui_, cli, settings_.Name, T("TOPIC_ARG_NAME_REQUIRED"));
  if (!name) return;
  // The topic name is put into both the confirmation question and the success line; declining
  // leaves the topic untouched.
  if (!ConfirmUnlessForced(ui_, settings_.Force,
                           sdk::terminal::FormatMessage(T("TOPIC-DELETE_CONFIRM"), *name),
                           T("TOPIC-DELETE_CANCELED"))) {
    return;
  }
  // The delete request is sent only after the name is resolved and the deletion confirmed.
  ShowDone(ui_, api_.DeleteTopic(*name),
           sdk::terminal::FormatMessage(T("TOPIC-DELETE_SUCCESS"), *name));
}

}  // namespace orvel
