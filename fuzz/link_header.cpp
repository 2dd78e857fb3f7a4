// The page count read from a response's Link header.
#include <cstddef>
#include <cstdint>
#include <string>

#include "plugin/api/client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sdk::rest::Response response;
  response.header["Link"] = {std::string(reinterpret_cast<const char*>(data), size)};
  (void)orvel::api::GetTotalPagesCount(response);
  return 0;
}
