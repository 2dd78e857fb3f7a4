// The plug-in's version data, shown in the handshake, the help and the User-Agent.
#pragma once

#include <string>

namespace orvel::version {

inline constexpr int kMajor = 1;
inline constexpr int kMinor = 0;
inline constexpr int kBuild = 0;
inline constexpr const char* kBuildStamp = "1905130650";  // yymmddhhmm

// "1.0.0 (1905130650)"
std::string VersionText();
// The namespace description, "Plugin for Dravik Orvel (build 1905130650)" in English.
std::string Description();
// "Hoxa CLI orvel plugin 1.0.0 (1905130650)"
std::string UserAgent();

}  // namespace orvel::version
