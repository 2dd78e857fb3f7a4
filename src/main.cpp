#include <iostream>

#include "plugin/i18n/i18n.h"

int main() {
  if (auto err = orvel::i18n::Init("")) {
    std::cerr << err->message << "\n";
    return 1;
  }
  std::cout << orvel::T("PLUGIN_DESCRIPTION", {{"Build", "1905130650"}}) << "\n";
  return 0;
}
