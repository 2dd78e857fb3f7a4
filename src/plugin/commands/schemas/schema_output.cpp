/*
 * Prints schema lists and version tables and reports failed schema requests, logging each problem
 * to the plug-in log. Registry dates go through FormatSchemaDate, which shortens a well-formed UTC
 * timestamp and otherwise shows the text unchanged. Names in the list are unescaped when possible
 * and shown as received when not.
 */
#include "plugin/commands/schemas/schema_output.h"

#include <cctype>
#include <chrono>
#include <string_view>

#include <fmt/format.h>

#include "plugin/commands/skeleton.h"
#include "plugin/i18n/i18n.h"
#include "plugin/ovlog/ovlog.h"
#include "sdk/rest/url.h"

namespace orvel {
namespace {

// The schema name as the registry may send it, percent-escaped.
std::string Unescaped(const std::string& name) {
  // A name that fails to unescape is logged and shown as it came.
  auto plain = sdk::rest::PathUnescape(name);
  if (plain) return *plain;
  ovlog::Errorf("Error converting ID : %s", name);
  return name;
}

}  // namespace

std::string FormatSchemaDate(const std::string& date) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.dddZ";
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  bool shaped = date.size() == kShape.size();
  // Each position must match kShape: 'd' stands for any digit, every other character for itself,
  // so any difference in length or separators fails.
  for (std::size_t i = 0; shaped && i < kShape.size(); ++i) {
    shaped = kShape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(date[i])) != 0
                              : date[i] == kShape[i];
  }
  auto number = [&date](std::size_t at, std::size_t length) {
    // Called only once the shape check has passed, so every substring given to stoi is all digits.
    return static_cast<unsigned>(std::stoi(date.substr(at, length)));
  };
  if (shaped) {
    std::chrono::year_month_day day{std::chrono::year(static_cast<int>(number(0, 4))),
                                    std::chrono::month(number(5, 2)),
                                    std::chrono::day(number(8, 2))};
    // day.ok() refuses impossible days such as the 31st of a 30-day month or the 29th of February
    // outside leap years; hours must be below 24, and minutes and seconds below 60.
    if (day.ok() && number(11, 2) < 24 && number(14, 2) < 60 && number(17, 2) < 60) {
      // Day from positions 8–9 printed as a number (so "05" becomes 5), then the month
      // abbreviation, then hh:mm:ss from position 11; the year and the milliseconds are dropped.
      return fmt::format("{} {} {}", number(8, 2), kMonths[number(5, 2) - 1], date.substr(11, 8));
    }
  }
  ovlog::Errorf("Error parsing date location : %s", date);
  return date;
}

void PrintSchemaList(sdk::terminal::UI& ui, const std::vector<models::SchemaListItem>& schemas) {
  // An empty list prints the none text and no table.
  if (schemas.empty()) return ui.Say(T("SCHEMAS_NONE_AVAILABLE"));
  auto table =
      ui.Table({T("SCHEMAS_NAME_HEADER"), T("SCHEMAS_LATEST_HEADER"), T("SCHEMAS_STATE_HEADER"),
                T("SCHEMAS_LATEST_VERSION_COUNT"), T("SCHEMAS_LATEST_DATE_HEADER")});
  for (const models::SchemaListItem& s : schemas) {
    // Cells follow the heading order; the fourth shows the latest version's numeric ID.
    table.Add({Unescaped(s.Name), s.Latest.Name, s.State.State, std::to_string(s.Latest.ID),
               FormatSchemaDate(s.Latest.Date)});
  }
  table.Print();
}

void PrintSchemaVersions(sdk::terminal::UI& ui, const models::SchemaInfo& schema) {
  if (schema.Versions.empty()) return ui.Say(T("SCHEMAS_NONE_AVAILABLE"));
  auto table =
      ui.Table({T("SCHEMAS_ID_HEADER"), T("SCHEMAS_NAME_HEADER"), T("SCHEMAS_VERSION_HEADER"),
                T("SCHEMAS_STATE_HEADER"), T("SCHEMAS_LATEST_DATE_HEADER")});
  for (const models::SchemaVersion& v : schema.Versions) {
    // Every row repeats the schema's own name beside the version's name.
    table.Add({std::to_string(v.ID), schema.Name, v.Name, v.State.State, FormatSchemaDate(v.Date)});
  }
  table.Print();
}

// The message goes to the plug-in log before the shared failure report.
void FailedSchemaRequest(sdk::terminal::UI& ui, const sdk::Error& err) {
  ovlog::Errorf("Error %s", err.message);
  FailedRequest(ui, err);
}

}  // namespace orvel
