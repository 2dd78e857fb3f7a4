// Pieces of the public-cloud flow of `ov init` that stand on their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvel {

// True when `text` can be requested as given: it starts with a scheme ("x:") or is an
// absolute path.
bool IsValidURL(std::string_view text);

// The catalog resource IDs of the Orvel service type: those of the staging and test catalogs
// when the host's API endpoint names a stage or test system, else the production ones.
// ORVEL_TEST_RESOURCE_IDS and ORVEL_RESOURCE_IDS in the environment replace the built-in lists.
std::vector<std::string> GetResourceIDs(std::string_view apiEndpoint);

}  // namespace orvel
