// What the command table binds: an admin command class, made per call with the collaborators
// that dispatch hands it, or a function for commands that prepare differently (init).
#pragma once

#include "plugin/api/client.h"
#include "plugin/config/config.h"
#include "sdk/cli/cli.h"
#include "sdk/terminal/ui.h"

namespace sdk::plugin {
class PluginContext;
}  // namespace sdk::plugin

namespace orvel {

// What an admin command is given: the terminal, the admin API client at the stored address,
// the host context, and the settings record read once for this run (stored values and flags).
struct Collaborators {
  sdk::terminal::UI& ui;
  api::APIClient& api;
  sdk::plugin::PluginContext& context;
  const config::Config& settings;
};

// The base of admin commands: `class Groups : public AdminCommand { using
// AdminCommand::AdminCommand; public: void Run(const sdk::cli::CommandLine& cli); };`
class AdminCommand {
 public:
  explicit AdminCommand(const Collaborators& c)
      : ui_(c.ui), api_(c.api), context_(c.context), settings_(c.settings) {}

 protected:
  sdk::terminal::UI& ui_;
  api::APIClient& api_;
  sdk::plugin::PluginContext& context_;
  const config::Config& settings_;
};

// A command's implementation as the table holds it; returns the exit status.
using Implementation = int (*)(sdk::terminal::UI&, sdk::plugin::PluginContext&,
                               const sdk::cli::CommandLine&);

// The shared preparation of every admin command (settings, login or private configuration,
// admin API client) followed by `run`; the exit status.
int RunAdminCommand(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
                    const sdk::cli::CommandLine& cli,
                    void (*run)(const Collaborators&, const sdk::cli::CommandLine&));

// The table's implementation of the admin command class `C`.
template <class C>
int Bind(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
         const sdk::cli::CommandLine& cli) {
  return RunAdminCommand(ui, context, cli,
                         [](const Collaborators& c, const auto& line) { C(c).Run(line); });
}

// Loads the private platform configuration; false after reporting why it could not be.
bool LoadPrivateConfiguration(sdk::terminal::UI& ui);

}  // namespace orvel
