#include "plugin/commands/topics.h"

#include <string>

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/config/config.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::Command GetTopicsCommand(std::string_view ns, std::string_view cliName) {
  // Internal topics are not the public cloud user's business.
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::Command command = NewCommand("topics", ns, cliName, "TOPICS_DESCRIPTION",
                                         isPublic ? "TOPICS_USAGE_PUBLIC" : "TOPICS_USAGE");
  command.flags = {TextFlag("filter, f", "TOPICS_ARG_FILTER")};
  if (!isPublic) command.flags.push_back(SwitchFlag("internal, i", "TOPICS_ARG_INTERNAL"));
  command.flags.push_back(SwitchFlag("json", "TOPICS_ARG_JSON"));
  return command;
}

Topics::Topics(sdk::terminal::UI& ui, api::APIClient& api, sdk::plugin::PluginContext& context)
    : ui_(ui), api_(api), context_(context) {}

void Topics::Run(const sdk::cli::CommandLine& cli) {
  config::Config config = config::GetConfig(cli, context_.PluginConfig());
  if (!AcceptsNoArguments(ui_, cli)) return;

  std::int64_t page = 1;
  bool more = true;
  while (more) {
    auto topics = api_.Topics(config.Json, config.Internal, config.Filter, page);
    if (!topics) {
      FailedRequest(ui_, topics.error());
      return;
    }
    // The client asked for 1000 names on this one page: JSON output is never paged.
    if (config.Json) {
      SayJSON(ui_, topics->JSON);
      return;
    }
    if (topics->Items.empty()) {
      ui_.Ok();
      ui_.Say(T("NO_TOPICS"));
      return;
    }
    // Later pages continue the first page's column rather than starting a new list.
    auto table = ui_.Table({page == 1 ? T("TOPIC_NAME") : ""});
    for (const std::string& name : topics->Items) table.Add({name});
    table.Print();

    if (page < topics->TotalPages) {
      ++page;
      // An answer that cannot be read leaves `more` as it is: the next page is shown.
      ui_.Prompt(T("TOPICS_NEXT_PAGE_PROMPT", {{"CurrentPage", std::to_string(page)},
                                               {"TotalPages", std::to_string(topics->TotalPages)}}))
          .Resolve(more);
    } else {
      more = false;
    }
    if (!more) ui_.Ok();
  }
}

}  // namespace orvel
