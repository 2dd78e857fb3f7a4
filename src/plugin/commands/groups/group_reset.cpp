#include "plugin/commands/groups/group_reset.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/models/groups.h"
#include "sdk/text/text.h"

namespace orvel {
namespace {

// Reads `width` decimal digits from the front of `s` into `value` if it lies in [min, max].
bool number(std::string_view& s, std::size_t width, int min, int max, int& value) {
  if (s.size() < width) return false;
  value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    value = value * 10 + (s[i] - '0');
  }
  s.remove_prefix(width);
  return value >= min && value <= max;
}

bool literal(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// An RFC 3339 date-time: "2019-03-01T10:00:00Z", with an optional fraction of a second and
// "Z" or a numeric offset ("+01:00"). Fields out of their calendar range are refused too: the
// admin API could not place such a time.
bool isDateTime(std::string_view s) {
  int year, month, day, hour, minute, second;
  if (!number(s, 4, 0, 9999, year) || !literal(s, '-') || !number(s, 2, 1, 12, month) ||
      !literal(s, '-') || !number(s, 2, 1, daysInMonth(year, month), day) || !literal(s, 'T') ||
      !number(s, 2, 0, 23, hour) || !literal(s, ':') || !number(s, 2, 0, 59, minute) ||
      !literal(s, ':') || !number(s, 2, 0, 59, second)) {
    return false;
  }
  if (literal(s, '.')) {
    auto digits = std::find_if_not(
        s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (digits == s.begin()) return false;
    s.remove_prefix(digits - s.begin());
  }
  if (s == "Z") return true;
  int offsetHours, offsetMinutes;
  return (literal(s, '+') || literal(s, '-')) && number(s, 2, 0, 23, offsetHours) &&
         literal(s, ':') && number(s, 2, 0, 59, offsetMinutes) && s.empty();
}

// The new offsets, under a warning when they were not committed.
void printResults(sdk::terminal::UI& ui, const models::GroupOffsetResults& results, bool executed) {
  if (!executed) ui.Say(T("GROUP_RESET_PREVIEW_WARNING"));
  auto table = ui.Table({T("GROUP_RESET_HDR_TOPIC"), T("GROUP_RESET_HDR_PARTITION"),
                         T("GROUP_RESET_HDR_NEW_OFFSET")});
  for (const models::GroupOffsetResult& r : results) {
    table.Add({r.Topic, std::to_string(r.Partition), std::to_string(r.Offset)});
  }
  table.Print();
}

}  // namespace

sdk::cli::CommandDefinition GetGroupResetCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("group-reset", ns, cliName, "GROUP_RESET_DESCRIPTION", "GROUP_RESET_USAGE",
                    Offered::InBothModes,
                    {
                        TextFlag("group, g", "GROUP_RESET_ARG_GROUP"),
                        TextFlag("topic, t", "GROUP_RESET_ARG_TOPIC"),
                        SwitchFlag("all-topics, a", "GROUP_RESET_ARG_ALLTOPICS"),
                        TextFlag("mode, m", "GROUP_RESET_ARG_MODE"),
                        TextFlag("value, v", "GROUP_RESET_ARG_VALUE"),
                        SwitchFlag("dry-run", "GROUP_RESET_ARG_DRYRUN"),
                        SwitchFlag("execute", "GROUP_RESET_ARG_EXECUTE"),
                        SwitchFlag("json", "GROUP_ARG_JSON"),
                    });
}

void GroupReset::Run(const sdk::cli::CommandLine& cli) {
  auto group = RequireSubject(ui_, cli, settings_.Group, T("GROUP_ARG_GROUP_REQUIRED"), true);
  if (!group) return;
  auto mode = validMode(cli);
  if (!mode) return;
  auto reset = [&](bool execute) {
    return api_.UpdateGroupOffsets(*group, settings_.Topic, *mode, settings_.Value, execute,
                                   settings_.Json);
  };
  auto show = [&](bool execute) {
    ShowFetched(
        ui_, reset(execute), settings_.Json,
        [&](const models::GroupOffsetResults& results) { printResults(ui_, results, execute); });
  };
  if (!previewsBeforeAsking()) return show(decideExecute(*group));
  auto preview = reset(false);
  if (!preview) return FailedRequest(ui_, preview.error());
  printResults(ui_, preview->Record, false);
  if (!confirmed(*group)) return ui_.Ok();
  show(true);
}

// The topic choice, the mode and its value, checked in this order; the lower-case mode, or
// nothing after the failure and the help.
std::optional<std::string> GroupReset::validMode(const sdk::cli::CommandLine& cli) {
  auto fail = [&](const std::string& message) -> std::optional<std::string> {
    FailedWithHelp(ui_, cli, message);
    return std::nullopt;
  };
  const bool oneTopic = !settings_.Topic.empty();
  if (oneTopic == settings_.AllTopics) return fail(T("GROUP_RESET_ARG_TOPICS_WARNING"));
  std::string mode = sdk::text::Lower(settings_.Mode);
  if (mode.empty()) return fail(T("GROUP_RESET_ARG_MODE_REQUIRED"));
  if (mode != "earliest" && mode != "latest" && mode != "datetime") {
    return fail(sdk::terminal::FormatMessage(T("GROUP_RESET_ARG_UNKNOWN_MODE"), settings_.Mode));
  }
  if (mode == "datetime" && settings_.Value.empty()) {
    return fail(sdk::terminal::FormatMessage(T("GROUP_RESET_ARG_VALUE_REQUIRED"), settings_.Mode));
  }
  if (mode == "datetime" && !isDateTime(settings_.Value)) {
    return fail(T("GROUP_RESET_ARG_INVALID_DATETIME_VALUE"));
  }
  return mode;
}

// A person typing the answer sees the offsets a commit would set before being asked. Answers
// piped in by a script keep the question first and one request; so does --json, whose output
// is one body.
bool GroupReset::previewsBeforeAsking() const {
  return !settings_.DryRun && !settings_.Execute && !settings_.Json && ui_.AnswersAreTyped();
}

// Committing needs --execute without --dry-run, or a yes to the question when neither was
// given; everything else (an empty or unreadable answer too) is a preview.
bool GroupReset::decideExecute(const std::string& group) {
  if (settings_.DryRun) return false;
  if (settings_.Execute) return true;
  return confirmed(group);
}

bool GroupReset::confirmed(const std::string& group) {
  auto yes = ui_.Confirm(T("GROUP_RESET_CONFIRM"), group);
  return yes && *yes;
}

}  // namespace orvel
