#include "plugin/models/common.h"

#include "plugin/i18n/i18n.h"
#include "sdk/rest/client.h"

namespace orvel::models {

// The server's texts are cut as a raw body would be: an error of 20 MB says no more than one of
// a few KB.
std::string APIError::Text() const {
  using sdk::rest::Excerpt;
  if (!IncidentID.empty()) {
    return T("API_ERROR_RESPONSE_PUBLIC", {{"ErrorCode", Excerpt(Code)},
                                           {"IncidentID", Excerpt(IncidentID)},
                                           {"Message", Excerpt(Message)}});
  }
  return T("API_ERROR_RESPONSE", {{"StatusCode", Excerpt(Code)}, {"Message", Excerpt(Message)}});
}

sdk::Error APIError::AsError() const { return sdk::Error{Text(), Code, true}; }

}  // namespace orvel::models
