// Records of the admin API shared by every resource group: its error body, its status and the
// configuration entries of topics, brokers and the cluster.
#pragma once

#include <string>
#include <tuple>

#include "plugin/models/declarations.h"
#include "sdk/error.h"
#include "sdk/json/record.h"

namespace orvel::models {

using sdk::json::Field;
using sdk::json::kNumberText;
using sdk::json::kOmitEmpty;

// The admin API's error body.
struct APIError {
  std::string Code;  // "error_code": a JSON number, kept as written
  std::string Message;
  std::string IncidentID;

  bool empty() const { return Code.empty() && Message.empty() && IncidentID.empty(); }
  // API_ERROR_RESPONSE_PUBLIC when an incident ID is known, else API_ERROR_RESPONSE.
  std::string Text() const;
  // The error with its text and the error code.
  sdk::Error AsError() const;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"error_code", &APIError::Code, kNumberText},
                      Field{"message", &APIError::Message},
                      Field{"incident_id", &APIError::IncidentID}};
  }
};

struct Status {
  std::string Status;

  static constexpr auto JSONFields() { return std::tuple{Field{"status", &Status::Status}}; }
};

// A configuration entry as the server reports it; also an element of the topic create body.
struct ConfigDetail {
  std::string Name;
  std::string Value;
  std::string Source;
  bool IsDefault = false;
  bool IsSensitive = false;
  bool IsReadOnly = false;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &ConfigDetail::Name, kOmitEmpty},
                      Field{"value", &ConfigDetail::Value, kOmitEmpty},
                      Field{"source", &ConfigDetail::Source, kOmitEmpty},
                      Field{"is_default", &ConfigDetail::IsDefault, kOmitEmpty},
                      Field{"is_sensitive", &ConfigDetail::IsSensitive, kOmitEmpty},
                      Field{"is_read_only", &ConfigDetail::IsReadOnly, kOmitEmpty}};
  }
};

// A requested change of one configuration entry.
struct ConfigUpdateDetail {
  std::string Name;
  std::string Value;
  bool ResetToDefault = false;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &ConfigUpdateDetail::Name},
                      Field{"value", &ConfigUpdateDetail::Value, kOmitEmpty},
                      Field{"reset_to_default", &ConfigUpdateDetail::ResetToDefault, kOmitEmpty}};
  }
};

}  // namespace orvel::models
