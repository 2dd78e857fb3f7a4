/*
 * Formats the version constants as major.minor.build with the build stamp in parentheses, and
 * builds the description and the User-Agent from that.
 */
#include "plugin/version/version.h"

#include <fmt/format.h>

#include "plugin/i18n/i18n.h"

namespace orvel::version {

std::string VersionText() {
  return fmt::format("{}.{}.{} ({})", kMajor, kMinor, kBuild, kBuildStamp);
}

std::string Description() { return T("PLUGIN_DESCRIPTION", {{"Build", kBuildStamp}}); }

std::string UserAgent() { return "Hoxa CLI orvel plugin " + VersionText(); }

}  // namespace orvel::version
