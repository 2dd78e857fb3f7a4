/*
 * Defines `topics` and lists topic names through ListNames. ListNames calls the lambda with a page
 * number for each page it fetches and prints the result, as JSON when `--json` is set, using the
 * given text IDs.
 */
#include "plugin/commands/topics/topics.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/paging.h"
#include "plugin/commands/skeleton.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::CommandDefinition GetTopicsCommand(std::string_view ns, std::string_view cliName) {
  // Internal topics are not the public cloud user's business.
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::CommandDefinition command =
      NewCommand("topics", ns, cliName, "TOPICS_DESCRIPTION",
                 isPublic ? "TOPICS_USAGE_PUBLIC" : "TOPICS_USAGE", Offered::InBothModes,
                 {TextFlag("filter, f", "TOPICS_ARG_FILTER")});
  // Outside the public cloud `--internal` is added before `--json`, so the flag order differs by
  // mode.
  if (!isPublic) command.flags.push_back(SwitchFlag("internal, i", "TOPICS_ARG_INTERNAL"));
  command.flags.push_back(SwitchFlag("json", "TOPICS_ARG_JSON"));
  return command;
}

void Topics::Run(const sdk::cli::CommandLine& cli) {
  if (!AcceptsNoArguments(ui_, cli)) return;
  ListNames(ui_, settings_.Json,
            {"TOPIC_NAME", "NO_TOPICS", "TOPICS_NEXT_PAGE_PROMPT", "TOPICS_JSON_MORE_PAGES"},
            [this](std::int64_t page) {
              return api_.Topics(settings_.Json, settings_.Internal, settings_.Filter, page);
            });
}

}  // namespace orvel
