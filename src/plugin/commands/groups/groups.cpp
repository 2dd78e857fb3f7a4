/*
 * Defines groups, offered in both modes, then runs it. Run refuses positional arguments and then
 * hands ListNames the three text IDs along with a fetcher for one page of groups.
 */
#include "plugin/commands/groups/groups.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/paging.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::CommandDefinition GetGroupsCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("groups", ns, cliName, "GROUPS_DESCRIPTION", "GROUPS_USAGE",
                    Offered::InBothModes,
                    {
                        TextFlag("filter, f", "GROUPS_ARG_FILTER"),
                        SwitchFlag("json", "GROUPS_ARG_JSON"),
                    });
}

void Groups::Run(const sdk::cli::CommandLine& cli) {
  if (!AcceptsNoArguments(ui_, cli)) return;
  // ListNames chooses the page number, and every request carries the same filter and --json
  // setting.
  ListNames(
      ui_, settings_.Json, {"GROUP_ID", "NO_GROUPS", "GROUPS_NEXT_PAGE_PROMPT"},
      [this](std::int64_t page) { return api_.Groups(settings_.Json, settings_.Filter, page); });
}

}  // namespace orvel
