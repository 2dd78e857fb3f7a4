// The host's configuration file as the plug-in sees it: the few keys it reads, and the token
// keys it writes back without disturbing anything else the host keeps there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/error.h"

namespace sdk::configuration {

using ErrorHandler = std::function<void(const Error&)>;

// Compares dotted versions part by part as integers; a missing or non-numeric part counts as
// 0. Negative, zero or positive as `a` is older than, equal to or newer than `b`.
int CompareVersions(std::string_view a, std::string_view b);

class CoreConfig {
 public:
  // `onError` receives every failure to read or write `path`; values then stay empty.
  CoreConfig(std::filesystem::path path, ErrorHandler onError);
  ~CoreConfig();
  CoreConfig(const CoreConfig&) = delete;
  CoreConfig& operator=(const CoreConfig&) = delete;

  std::string CloudName();
  std::string IAMToken();
  std::string IAMRefreshToken();
  std::string IAMEndpoint();
  // From this file when it was written by SDK 0.1.1 or later, else "Target" of the older
  // platform's file ".cf/config.json" beside it.
  std::string APIEndpoint();
  std::string Locale();
  std::string Trace();
  std::int64_t HTTPTimeout();
  bool SSLDisabled();

  // Stores a new token pair in one write: a run ended at any point leaves the old pair or the
  // new one, never a new token beside a spent refresh token.
  void SetIAMTokens(const std::string& token, const std::string& refreshToken);

  struct Values {
    std::string cloudName, iamToken, iamRefreshToken, iamEndpoint, apiEndpoint, sdkVersion, locale,
        trace;
    std::int64_t httpTimeout = 0;
    bool sslDisabled = false;
  };

 private:
  template <class T>
  T Read(T Values::*field);
  void EnsureLoaded();
  Status Load();

  std::filesystem::path path_;
  ErrorHandler onError_;
  std::shared_mutex mu_;
  bool loaded_ = false;
  bool readable_ = false;  // the file's content is known, so writing it back loses nothing
  Values values_;
  // The whole file as read, held apart so that only this class's own file compiles the JSON
  // library.
  std::unique_ptr<nlohmann::ordered_json> raw_;
};

}  // namespace sdk::configuration
