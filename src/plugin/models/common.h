// Records of the admin API shared by every resource group: its error body and its status.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace orvel::models {

// The admin API's error body.
struct APIError {
  std::string Code;  // "error_code": a JSON number, kept as written
  std::string Message;
  std::string IncidentID;

  bool empty() const { return Code.empty() && Message.empty() && IncidentID.empty(); }
  // API_ERROR_RESPONSE_PUBLIC when an incident ID is known, else API_ERROR_RESPONSE.
  std::string Text() const;
  sdk::Error AsError() const { return sdk::Error{Text()}; }
};
sdk::Status Decode(const nlohmann::json& value, APIError& out);

struct Status {
  std::string Status;
};
sdk::Status Decode(const nlohmann::json& value, Status& out);

}  // namespace orvel::models
