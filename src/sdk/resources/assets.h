// Access to the resources compiled into the executable (message catalogs).
#pragma once

#include <string>

#include "sdk/error.h"

namespace sdk::resources {

// The uncompressed content of the resource stored under `name` ("\" counts as "/").
Expected<std::string> Asset(std::string name);

}  // namespace sdk::resources
