#include "sdk/plugin/metadata.h"

#include "sdk/json/json.h"

namespace sdk::plugin {
namespace {

using Json = nlohmann::ordered_json;

Json List(const std::optional<std::vector<std::string>>& list) {
  return list ? Json(*list) : Json(nullptr);
}

Json Version(const VersionType& v) {
  return Json{{"Major", v.Major}, {"Minor", v.Minor}, {"Build", v.Build}};
}

}  // namespace

std::string EncodeMetadata(const PluginMetadata& m) {
  Json namespaces = Json::array();
  for (const auto& ns : m.Namespaces) {
    namespaces.push_back(Json{{"ParentName", ns.ParentName},
                              {"Name", ns.Name},
                              {"Aliases", List(ns.Aliases)},
                              {"Description", ns.Description}});
  }
  Json commands = Json::array();
  for (const auto& c : m.Commands) {
    Json flags = Json::array();
    for (const auto& f : c.Flags) {
      flags.push_back(Json{{"Name", f.Name},
                           {"Description", f.Description},
                           {"HasValue", f.HasValue},
                           {"Hidden", f.Hidden}});
    }
    commands.push_back(Json{{"Namespace", c.Namespace},
                            {"Name", c.Name},
                            {"Alias", c.Alias},
                            {"Aliases", List(c.Aliases)},
                            {"Description", c.Description},
                            {"Usage", c.Usage},
                            {"Flags", flags},
                            {"Hidden", c.Hidden}});
  }
  return json::EncodeJSON(Json{{"Name", m.Name},
                            {"Aliases", List(m.Aliases)},
                            {"Version", Version(m.Version)},
                            {"MinCliVersion", Version(m.MinCliVersion)},
                            {"Namespaces", namespaces},
                            {"Commands", commands},
                            {"SDKVersion", Version(m.SDKVersion)}});
}

}  // namespace sdk::plugin
