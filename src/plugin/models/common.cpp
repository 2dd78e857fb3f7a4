#include "plugin/models/common.h"

#include "plugin/i18n/i18n.h"

namespace orvel::models {

std::string APIError::Text() const {
  if (!IncidentID.empty()) {
    return T("API_ERROR_RESPONSE_PUBLIC",
             {{"ErrorCode", Code}, {"IncidentID", IncidentID}, {"Message", Message}});
  }
  return T("API_ERROR_RESPONSE", {{"StatusCode", Code}, {"Message", Message}});
}

sdk::Error APIError::AsError() const { return sdk::Error{Text(), Code, true}; }

}  // namespace orvel::models
