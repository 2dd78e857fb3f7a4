// The two modes: public cloud (the host is the public-cloud tool) and private platform.
#pragma once

#include <string>
#include <string_view>

namespace orvel {

inline constexpr std::string_view kNamespace = "ov";

// True for the public cloud names "vd", "verdane", "hx", "hoxa" and "staging" (exact case).
bool IsPublicName(std::string_view name);

// The name that fills {{.CLI}}: the cloud name in public mode, "tarnix" otherwise.
std::string CLINameFor(std::string_view cloudName);

}  // namespace orvel
