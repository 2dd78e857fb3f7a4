#include "sdk/http/curl.h"

#include <dlfcn.h>

#include <string>

namespace sdk::http {
namespace {

template <class F>
bool Bind(void* lib, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(lib, name));
  return function != nullptr;
}

Expected<Curl> Load() {
  // Lazy binding: libcurl and the TLS libraries behind it export thousands of functions, and
  // resolving them all up front cost more than the rest of a small command.
  void* lib = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
  if (lib == nullptr) return Error{std::string("cannot load libcurl: ") + dlerror()};
  Curl curl{};
  decltype(&curl_global_init) globalInit = nullptr;
  if (!Bind(lib, "curl_global_init", globalInit) || !Bind(lib, "curl_easy_init", curl.easy_init) ||
      !Bind(lib, "curl_easy_cleanup", curl.easy_cleanup) ||
      !Bind(lib, "curl_easy_reset", curl.easy_reset) ||
      !Bind(lib, "curl_easy_setopt", curl.easy_setopt) ||
      !Bind(lib, "curl_easy_perform", curl.easy_perform) ||
      !Bind(lib, "curl_easy_getinfo", curl.easy_getinfo) ||
      !Bind(lib, "curl_easy_strerror", curl.easy_strerror) ||
      !Bind(lib, "curl_slist_append", curl.slist_append) ||
      !Bind(lib, "curl_slist_free_all", curl.slist_free_all)) {
    return Error{std::string("libcurl lacks a function: ") + dlerror()};
  }
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return Error{"cannot initialise libcurl"};
  return curl;
}

}  // namespace

Expected<const Curl*> LoadCurl() {
  static const Expected<Curl> curl = Load();
  if (!curl) return curl.error();
  return &*curl;
}

}  // namespace sdk::http
