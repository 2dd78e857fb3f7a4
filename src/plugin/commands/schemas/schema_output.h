// What the schema commands print alike: the schema and version tables, dates, request failures.
#pragma once

#include <string>
#include <vector>

#include "plugin/models/schemas.h"
#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// The registry's "2019-03-05T14:07:09.123Z" as "5 Mar 14:07:09" (the clock as sent, without
// year and milliseconds); any other text unchanged.
std::string FormatSchemaDate(const std::string& date);

// Name, latest version, state, version count and date of each schema; a message when none.
void PrintSchemaList(sdk::terminal::UI& ui, const std::vector<models::SchemaListItem>& schemas);

// ID, schema name, version, state and date of each version; a message when none.
void PrintSchemaVersions(sdk::terminal::UI& ui, const models::SchemaInfo& schema);

// Logs and reports a failed registry request.
void FailedSchemaRequest(sdk::terminal::UI& ui, const sdk::Error& err);

}  // namespace orvel
