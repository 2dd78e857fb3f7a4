#include "sdk/http/curl.h"

namespace sdk::http {

// On Windows libcurl is linked into the executable: there is no system copy to open, and the
// one built here talks TLS through the system's own library and certificate store.
Expected<const Curl*> LoadCurl() {
  static const Curl curl{curl_easy_init,     curl_easy_cleanup, curl_easy_reset,
                         curl_easy_setopt,   curl_easy_perform, curl_easy_getinfo,
                         curl_easy_strerror, curl_slist_append, curl_slist_free_all};
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return Error{"cannot initialise libcurl"};
  return &curl;
}

}  // namespace sdk::http
