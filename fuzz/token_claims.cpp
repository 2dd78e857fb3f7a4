// The claims of an access token as the host keeps it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sdk/authentication/iam_token.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto info = sdk::authentication::NewIAMTokenInfo(
      std::string_view(reinterpret_cast<const char*>(data), size));
  (void)sdk::authentication::IsTokenExpired(info, 1700000000);
  return 0;
}
