// Collects what a configuration store reports instead of ending the process.
#pragma once

#include <string>
#include <vector>

#include "sdk/configuration/core_config.h"

namespace testing_support {

struct CollectedErrors {
  std::vector<std::string> seen;
  sdk::configuration::ErrorHandler handler() {
    return [this](const sdk::Error& e) { seen.push_back(e.message); };
  }
};

}  // namespace testing_support
