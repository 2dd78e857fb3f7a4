// libcurl, loaded when the first transfer is made rather than when the process starts: runs
// that make no request (the metadata handshake, help, usage errors) then start without the
// dozens of libraries it pulls in. On Windows it is linked in (curl_windows.cpp).
#pragma once

#include <curl/curl.h>

#include "sdk/error.h"

namespace sdk::http {

struct Curl {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_reset) easy_reset;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The loaded and globally initialised library, or why it could not be loaded.
Expected<const Curl*> LoadCurl();

}  // namespace sdk::http
