// The public-cloud flow of `ov init`: the admin API address is given and checked, or found in
// a service key of an Orvel instance of the user's account.
#include "plugin/commands/init/init_public.h"

#include <cctype>

#include "plugin/api/new_client.h"
#include "plugin/api/public/rc_client.h"
#include "plugin/commands/init/init.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/cluster.h"
#include "sdk/configuration/config_helpers.h"
#include "sdk/rest/client.h"
#include "sdk/terminal/color.h"
#include "sdk/terminal/controls.h"
#include "sdk/trace/trace.h"

namespace orvel {
namespace {

using api::KeyResource;
using api::ServiceInstance;

// The admin API refuses a user without access to the instance with this code.
constexpr const char* kNoAccessCode = "40100";

std::vector<std::string> SplitIDs(std::string_view text) {
  std::vector<std::string> ids;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    if (std::string_view id = text.substr(0, comma); !id.empty()) ids.emplace_back(id);
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
  }
  return ids;
}

// True when the admin API at `url` answers; an error only when no answer came. The request is
// a bare one: neither the user's token nor the plug-in's headers go to an address that has
// not been checked yet. Certificates, time limit and trace are the host's, as for every request.
sdk::Expected<bool> callAlive(const std::string& url, sdk::plugin::PluginContext& context) {
  sdk::rest::Client http(api::NewHTTPClient(context));
  sdk::rest::Request request;
  request.url = url + "/alive";
  std::string body;
  auto result = http.Do(request, sdk::rest::Target{.buffer = &body, .decode = nullptr});
  int status = result.response.statusCode;
  if (status == 0) return result.error.value_or(sdk::Error{});
  return status == 200 || status == 204;
}

// Whether the admin API refuses the user access to the instance, asked with the cluster
// description in raw form. Error bodies with other codes do not stand in the way; an answer
// that is no error body, or none at all, proves nothing and is an error.
sdk::Expected<bool> checkAccess(api::APIClient& admin) {
  auto cluster = admin.GetCluster(true);
  if (cluster) return false;
  const sdk::Error& err = cluster.error();
  if (!err.fromErrorBody) return err;
  return err.code == kNoAccessCode;
}

// The active instances of the Orvel service type, over every catalog resource ID in turn.
sdk::Expected<std::vector<ServiceInstance>> getServiceInstances(api::RCAPIClient& rc,
                                                                sdk::plugin::PluginContext& context,
                                                                const std::string& name) {
  std::vector<ServiceInstance> active;
  for (const std::string& id : GetResourceIDs(context.APIEndpoint())) {
    auto instances = rc.GetServiceInstances(id, name);
    if (!instances) return instances.error();
    for (ServiceInstance& instance : *instances) {
      if (instance.State == "active") active.push_back(std::move(instance));
    }
  }
  return active;
}

// The keys of `instance`: the controller lists them by service type, all of that type in the
// account, so a large account takes many pages; past a few the person is told why it takes.
sdk::Expected<std::vector<KeyResource>> getKeyResourcesByInstance(sdk::terminal::UI& ui,
                                                                  api::RCAPIClient& rc,
                                                                  const ServiceInstance& instance) {
  constexpr std::int64_t kFewPages = 3;
  auto keys = rc.GetKeyResourcesByResourceID(instance.ResourceID, [&ui](std::int64_t page) {
    if (page == kFewPages + 1) ui.Note(T("INIT_READING_MANY_KEY_PAGES"));
  });
  if (!keys) return keys;
  std::erase_if(
      *keys, [&](const KeyResource& key) { return key.Credentials.InstanceID != instance.GUID; });
  return keys;
}

// The entry whose decorated name the user chose; null when the answer matches none.
template <class Entry>
sdk::Expected<const Entry*> promptForEntry(sdk::terminal::UI& ui, const std::vector<Entry>& entries,
                                           const std::string& message) {
  std::vector<std::string> choices;
  for (const Entry& entry : entries) {
    choices.push_back(sdk::terminal::EntityNameColor(sdk::terminal::EscapeControls(entry.Name)));
  }
  ui.Say("");
  std::string answer;
  if (auto err = ui.ChoicesPrompt(message, choices, {.Required = true, .HideDefault = true})
                     .Resolve(answer)) {
    return *err;
  }
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == answer) return &entries[i];
  }
  return static_cast<const Entry*>(nullptr);
}

sdk::Expected<const ServiceInstance*> promptForServiceInstances(
    sdk::terminal::UI& ui, const std::vector<ServiceInstance>& instances) {
  return promptForEntry(ui, instances, T("INIT_INFO_SELECT_INSTANCE"));
}

sdk::Expected<const KeyResource*> promptForServiceKey(sdk::terminal::UI& ui,
                                                      const std::vector<KeyResource>& keys) {
  return promptForEntry(ui, keys, T("INIT_INFO_SELECT_KEY"));
}

}  // namespace

bool IsValidURL(std::string_view text) {
  if (text.starts_with('/')) return true;
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
  for (char c : text.substr(1)) {
    if (c == ':') return true;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  return false;
}

std::vector<std::string> GetResourceIDs(std::string_view apiEndpoint) {
  bool test = apiEndpoint.find("stage") != std::string_view::npos ||
              apiEndpoint.find("test") != std::string_view::npos;
  const char* variable = test ? "ORVEL_TEST_RESOURCE_IDS" : "ORVEL_RESOURCE_IDS";
  std::string ids = sdk::configuration::FirstEnv({variable});
  return SplitIDs(ids.empty() ? (test ? ORVEL_TEST_RESOURCE_IDS : ORVEL_RESOURCE_IDS) : ids);
}

void InitCmd::runPublic(config::Config& settings) {
  if (settings.APIURL.empty()) {
    findPublicAddress(settings);
  } else {
    checkPublicAddress(settings);
  }
}

void InitCmd::checkPublicAddress(config::Config& settings) {
  if (!IsValidURL(settings.APIURL)) {
    ui_.Failed(T("INIT_INVALID_URL"));
    return;
  }
  auto alive = callAlive(settings.APIURL, pluginContext_);
  if (!alive || !*alive) {
    ui_.Failed(T("INIT_FAIL_TO_CALL_ALIVE", {{"Error", alive ? "" : alive.error().message}}));
    return;
  }
  auto admin = apiClientProvider_(settings.APIURL, pluginContext_);
  auto refused = checkAccess(*admin);
  if (!refused) {
    ui_.Failed(T("API_REQUEST_FAILURE", {{"Error", refused.error().message}}));
    return;
  }
  if (*refused) {
    ui_.Failed(T("INIT_FAIL_TO_ACCESS_SERVICE_INSTANCE"));
    return;
  }
  if (!store(settings)) return;
  ui_.Say(T("API_ENDPOINT") + sdk::trace::HideUserInfo(settings.APIURL));
  ui_.Ok();
}

void InitCmd::findPublicAddress(config::Config& settings) {
  const std::string& name = settings.InstanceName;
  auto instances = getServiceInstances(*rcAPIClient_, pluginContext_, name);
  if (!instances) {
    ui_.Failed(T("INIT_FAIL_TO_GET_SERVICE_INSTANCES", {{"Error", instances.error().message}}));
    return;
  }
  if (instances->empty()) {
    ui_.Failed(name.empty() ? T("INIT_NO_SERVICE_INSTANCES")
                            : T("INIT_NO_MATCHED_SERVICE_INSTANCES", {{"Name", name}}));
    return;
  }
  const ServiceInstance* instance = &instances->front();
  if (instances->size() > 1) {
    if (!name.empty()) {
      ui_.Failed(T("INIT_DUPLICATED_SERVICE_INSTANCES", {{"Name", name}}));
      return;
    }
    auto chosen = promptForServiceInstances(ui_, *instances);
    if (!chosen || *chosen == nullptr) {
      ui_.Failed(T("INIT_FAIL_TO_SELECT_SERVICE_INSTANCE",
                   {{"Error", chosen ? "" : chosen.error().message}}));
      return;
    }
    instance = *chosen;
  }

  auto keys = getKeyResourcesByInstance(ui_, *rcAPIClient_, *instance);
  if (!keys) {
    ui_.Failed(T("INIT_FAIL_TO_GET_SERVICE_KEYS", {{"Error", keys.error().message}}));
    return;
  }
  if (keys->empty()) {
    ui_.Failed(T("INIT_NO_SERVICE_KEYS"));
    return;
  }
  // A named instance is meant to work without questions, so its first key is taken.
  const KeyResource* key = &keys->front();
  if (keys->size() > 1 && name.empty()) {
    auto chosen = promptForServiceKey(ui_, *keys);
    if (!chosen || *chosen == nullptr) {
      ui_.Failed(
          T("INIT_FAIL_TO_SELECT_SERVICE_KEYS", {{"Error", chosen ? "" : chosen.error().message}}));
      return;
    }
    key = *chosen;
  }

  settings.APIURL = api::GetAdminURL(*key);
  if (settings.APIURL.empty()) {
    ui_.Failed(T("INIT_FAIL_TO_GET_ADMIN_URL"));
    return;
  }
  if (!store(settings)) return;
  ui_.Say(T("API_ENDPOINT") + sdk::trace::HideUserInfo(settings.APIURL));
  ui_.Say(T("SERVICE_KEY") + sdk::terminal::EscapeControls(key->Name));
  ui_.Ok();
}

}  // namespace orvel
