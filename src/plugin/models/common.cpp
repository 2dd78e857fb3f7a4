#include "plugin/models/common.h"

#include "plugin/i18n/i18n.h"
#include "sdk/json/json.h"

namespace orvel::models {
namespace {

// "error_code" is a number; its text is kept as the server wrote it.
struct NumberText {
  std::string& text;
};

sdk::Status Decode(const nlohmann::json& value, NumberText out) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_number()) {
    return sdk::Error{"json: cannot decode " + std::string(value.type_name()) + " into a number"};
  }
  out.text = value.dump();
  return std::nullopt;
}

}  // namespace

std::string APIError::Text() const {
  if (!IncidentID.empty()) {
    return T("API_ERROR_RESPONSE_PUBLIC",
             {{"ErrorCode", Code}, {"IncidentID", IncidentID}, {"Message", Message}});
  }
  return T("API_ERROR_RESPONSE", {{"StatusCode", Code}, {"Message", Message}});
}

sdk::Status Decode(const nlohmann::json& value, APIError& out) {
  NumberText code{out.Code};
  return sdk::json::Fields(value)
      .Read("error_code", code)
      .Read("message", out.Message)
      .Read("incident_id", out.IncidentID)
      .status();
}

sdk::Status Decode(const nlohmann::json& value, Status& out) {
  return sdk::json::Fields(value).Read("status", out.Status).status();
}

}  // namespace orvel::models
