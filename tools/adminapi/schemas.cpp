// Schema registry resources of the admin API stand-in: named schemas with their versions. A
// definition must be a JSON schema object ("type", and for a record its "name" and "fields");
// one that is not is refused with a 400 error body listing what is wrong.
#include <httplib.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "adminapi/state.h"

namespace adminapi {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// "2019-03-05T14:07:09.123Z", as the registry dates versions.
std::string Now() {
  // The time is truncated to milliseconds so the fraction is the remainder of the millisecond
  // count. For example, 1551794829123 ms gives .123.
  auto now =
      std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  auto millis = now.time_since_epoch().count() % 1000;
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z",
                     fmt::gmtime(std::chrono::system_clock::to_time_t(now)), millis);
}

// What is wrong with a definition; nothing when it is a valid schema.
std::vector<std::string> Findings(const std::string& definition) {
  // Parsing without exceptions turns malformed text into a discarded value instead of throwing.
  json schema = json::parse(definition, nullptr, false);
  if (schema.is_discarded()) return {"the definition is not JSON"};
  // Without an object and a string "type", that single finding is returned and the record checks
  // are skipped.
  if (!schema.is_object() || !schema.contains("type") || !schema["type"].is_string()) {
    return {"a schema is a JSON object with a \"type\" text"};
  }
  std::vector<std::string> findings;
  // Only records get further checks, so {"type": "string"} passes with no findings.
  if (schema["type"] == "record") {
    if (!schema.contains("name") || !schema["name"].is_string()) {
      findings.push_back("a record needs a \"name\" text");
    }
    if (!schema.contains("fields") || !schema["fields"].is_array()) {
      findings.push_back("a record needs a \"fields\" list");
    } else {
      for (const json& field : schema["fields"]) {
        if (!field.is_object() || !field.contains("name") || !field["name"].is_string() ||
            !field.contains("type")) {
          // Each bad field adds its own finding, quoting the field as JSON.
          findings.push_back("every field needs a \"name\" text and a \"type\": " + field.dump());
        }
      }
    }
  }
  return findings;
}

// Refuses an invalid definition; otherwise the report a verification answers with.
std::string Check(const std::string& definition) {
  auto findings = Findings(definition);
  if (!findings.empty()) {
    // All findings are joined into a single message. For example: "The schema is not valid: a
    // record needs a "name" text; a record needs a "fields" list."
    throw Reply{400, fmt::format("The schema is not valid: {}.", fmt::join(findings, "; "))};
  }
  // This parse cannot fail because Findings already parsed the same text.
  json schema = json::parse(definition);
  ordered_json report = {{"valid", true}, {"type", schema["type"]}};
  if (schema.contains("fields")) report["fields"] = schema["fields"].size();
  // The report is indented JSON text, such as {"valid": true, "type": "record", "fields": 2}.
  return report.dump(2);
}

ordered_json VersionJSON(const SchemaVersion& v) {
  // Every version is reported active and enabled, since no state is stored.
  return {{"id", v.id},
          {"name", v.name},
          {"date", v.date},
          {"State", {{"state", "active"}}},
          {"enabled", true}};
}

ordered_json SchemaJSON(const std::string& name, const Schema& schema) {
  ordered_json versions = ordered_json::array();
  for (const SchemaVersion& v : schema.versions) versions.push_back(VersionJSON(v));
  // The schema's name also serves as its ID, and its topic list is always empty.
  return {{"id", name},      {"name", name},         {"State", {{"state", "active"}}},
          {"enabled", true}, {"Versions", versions}, {"topics", json::array()}};
}

Schema& FindSchema(State& s, const std::string& name) {
  auto it = s.schemas.find(name);
  if (it == s.schemas.end()) throw Reply{404, fmt::format("Schema '{}' does not exist.", name)};
  return it->second;
}

// A version by its ID, or else by its version text.
std::vector<SchemaVersion>::iterator FindVersion(Schema& schema, const std::string& name,
                                                 const std::string& version) {
  // ID matches are tried first, so a version named "2" cannot be reached by that text while
  // another version has ID 2.
  for (auto it = schema.versions.begin(); it != schema.versions.end(); ++it) {
    if (std::to_string(it->id) == version) return it;
  }
  for (auto it = schema.versions.begin(); it != schema.versions.end(); ++it) {
    if (it->name == version) return it;
  }
  throw Reply{404, fmt::format("Schema '{}' has no version '{}'.", name, version)};
}

// Adds the version of the request to schema `name` (to a new schema named in the body when
// `create`), or with verify=true only checks it.
void AddVersion(State& s, const httplib::Request& req, httplib::Response& res, std::string name,
                bool create) {
  json body = ParseBody(req);
  // A new schema takes its name from the body, and a new version takes it from the path.
  if (create) name = body.value("name", "");
  std::string version = body.value("version", "");
  std::string definition = body.value("definition", "");
  if (name.empty()) throw Reply{422, "A schema name is required."};
  if (version.empty()) throw Reply{422, "A version is required."};
  // The checks run in a fixed order: missing name or version (422), a taken schema or version name
  // (409), an unknown schema (404 via FindSchema), and finally the definition itself (400).
  bool exists = s.schemas.contains(name);
  if (create && exists) throw Reply{409, fmt::format("Schema '{}' already exists.", name)};
  if (!create) {
    for (const SchemaVersion& v : FindSchema(s, name).versions) {
      if (v.name == version) {
        throw Reply{409, fmt::format("Schema '{}' already has a version '{}'.", name, version)};
      }
    }
  }
  // Validation runs before the verify test, so verifying an invalid definition also yields the
  // 400.
  std::string report = Check(definition);
  if (req.get_param_value("verify") == "true") {
    // The report is a string, so the verify response is a JSON string containing the indented
    // report text.
    res.set_content(json(report).dump(), "application/json");
    return;
  }
  // operator[] creates the schema when create is set. Otherwise FindSchema has already proved it
  // exists.
  Schema& schema = s.schemas[name];
  // Version IDs come from one counter shared by every schema, so they are unique across schemas.
  schema.versions.push_back({s.nextSchemaVersionId++, version, definition, Now()});
  res.status = 201;
  res.set_content(SchemaJSON(name, schema).dump(), "application/json");
}

}  // namespace

void AddSchemaRoutes(Routes& routes) {
  routes.Get("/schemas", [](State& s, const auto&, auto& res) {
    ordered_json list = ordered_json::array();
    for (const auto& [name, schema] : s.schemas) {
      ordered_json item = SchemaJSON(name, schema);
      item.erase("Versions");
      item.erase("topics");
      // back() relies on every stored schema having a version: creation adds one, and removing the
      // last version removes the schema.
      item["Latest"] = VersionJSON(schema.versions.back());
      list.push_back(item);
    }
    res.set_content(list.dump(), "application/json");
  });
  routes.Post("/schemas",
              [](State& s, const auto& req, auto& res) { AddVersion(s, req, res, "", true); });
  routes.Get(R"(/schemas/([^/]+))", [](State& s, const auto& req, auto& res) {
    res.set_content(SchemaJSON(req.matches[1], FindSchema(s, req.matches[1])).dump(),
                    "application/json");
  });
  routes.Delete(R"(/schemas/([^/]+))", [](State& s, const auto& req, auto& res) {
    // Called for its 404, so deleting an unknown schema fails instead of answering 204.
    FindSchema(s, req.matches[1]);
    s.schemas.erase(req.matches[1]);
    res.status = 204;
  });
  routes.Post(R"(/schemas/([^/]+)/versions)", [](State& s, const auto& req, auto& res) {
    AddVersion(s, req, res, req.matches[1], false);
  });
  routes.Get(R"(/schemas/([^/]+)/versions/([^/]+))", [](State& s, const auto& req, auto& res) {
    Schema& schema = FindSchema(s, req.matches[1]);
    // The stored definition text is returned unchanged as the response body.
    res.set_content(FindVersion(schema, req.matches[1], req.matches[2])->definition,
                    "application/json");
  });
  // The last version goes with its schema.
  routes.Delete(R"(/schemas/([^/]+)/versions/([^/]+))", [](State& s, const auto& req, auto& res) {
    Schema& schema = FindSchema(s, req.matches[1]);
    // FindVersion throws for an unknown version, so the erase always has a valid iterator.
    schema.versions.erase(FindVersion(schema, req.matches[1], req.matches[2]));
    if (schema.versions.empty()) s.schemas.erase(req.matches[1]);
    res.status = 204;
  });
}

}  // namespace adminapi
