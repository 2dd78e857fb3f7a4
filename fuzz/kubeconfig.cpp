// Kubeconfig text; the files it names are looked for in a directory that does not exist.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plugin/kube/kube_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)orvel::kube::ParseKubeConfig(std::string_view(reinterpret_cast<const char*>(data), size),
                                     "/nonexistent-orvel-fuzz");
  return 0;
}
