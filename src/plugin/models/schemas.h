// Records of the schema registry resources of the admin API.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/models/common.h"

namespace orvel::models {

// The body of a new version of an existing schema (the name travels in the path).
struct NewSchemaVersion {
  std::string Version;
  std::string Definition;  // the whole schema file

  static constexpr auto JSONFields() {
    return std::tuple{Field{"version", &NewSchemaVersion::Version},
                      Field{"definition", &NewSchemaVersion::Definition}};
  }
};

// The body of a new schema.
struct NewSchema {
  std::string Version;
  std::string Definition;
  std::string Name;

  NewSchemaVersion ToNewSchemaVersion() const { return {Version, Definition}; }

  static constexpr auto JSONFields() {
    return std::tuple{Field{"version", &NewSchema::Version},
                      Field{"definition", &NewSchema::Definition}, Field{"name", &NewSchema::Name}};
  }
};

struct SchemaState {
  std::string State;

  static constexpr auto JSONFields() { return std::tuple{Field{"state", &SchemaState::State}}; }
};

struct SchemaVersion {
  std::int64_t ID = 0;
  std::string Name;
  std::string Date;  // UTC with milliseconds: 2019-03-05T14:07:09.123Z
  SchemaState State;
  bool Enabled = false;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &SchemaVersion::ID}, Field{"name", &SchemaVersion::Name},
                      Field{"date", &SchemaVersion::Date}, Field{"State", &SchemaVersion::State},
                      Field{"enabled", &SchemaVersion::Enabled}};
  }
};

// An element of the schema list.
struct SchemaListItem {
  std::string ID;
  std::string Name;  // may arrive percent-escaped
  SchemaState State;
  bool Enabled = false;
  SchemaVersion Latest;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &SchemaListItem::ID}, Field{"name", &SchemaListItem::Name},
                      Field{"State", &SchemaListItem::State},
                      Field{"enabled", &SchemaListItem::Enabled},
                      Field{"Latest", &SchemaListItem::Latest}};
  }
};

// One schema with its versions.
struct SchemaInfo {
  std::string ID;
  std::string Name;
  SchemaState State;
  bool Enabled = false;
  std::vector<SchemaVersion> Versions;
  std::vector<std::string> Topics;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &SchemaInfo::ID},
                      Field{"name", &SchemaInfo::Name},
                      Field{"State", &SchemaInfo::State},
                      Field{"enabled", &SchemaInfo::Enabled},
                      Field{"Versions", &SchemaInfo::Versions},
                      Field{"topics", &SchemaInfo::Topics}};
  }
};

}  // namespace orvel::models
