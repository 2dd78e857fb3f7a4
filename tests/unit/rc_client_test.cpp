// The pure parts of the resource controller client: its address and a key's admin address.
#include <gtest/gtest.h>

#include "plugin/api/public/rc_client.h"

namespace {

using orvel::api::GetAdminURL;
using orvel::api::KeyResource;
using orvel::api::ResourceControllerEndpoint;

// Only the first "iam" anywhere in the text is replaced, even inside "siam" in a path; text with
// no "iam", or empty text, comes back unchanged.
TEST(ResourceControllerEndpoint, ReplacesOnlyTheFirstIam) {
  struct Case {
    const char* iam;
    const char* want;
  } cases[] = {
      {"https://iam.cloud.example.com", "https://resource-controller.cloud.example.com"},
      {"https://iam.iam.example.com:8443/iam",
       "https://resource-controller.iam.example.com:8443/iam"},
      {"http://127.0.0.1:9000/siam/x", "http://127.0.0.1:9000/sresource-controller/x"},
      {"https://identity.example.com", "https://identity.example.com"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResourceControllerEndpoint(c.iam), c.want) << c.iam;
}

// The text is split on commas and the last piece is returned as it is, so a trailing comma gives
// an empty address and blanks are not trimmed.
TEST(GetAdminURL, TakesTheLastOfCommaSeparatedAddresses) {
  struct Case {
    const char* urls;
    const char* want;
  } cases[] = {
      {"", ""},
      {"https://a.example.com", "https://a.example.com"},
      {"https://a.example.com,https://b.example.com", "https://b.example.com"},
      {"https://a, https://b", " https://b"},  // kept exactly, blanks included
      {"https://a,", ""},
  };
  for (const auto& c : cases) {
    KeyResource key;
    key.Credentials.KafkaAdminURL = c.urls;
    EXPECT_EQ(GetAdminURL(key), c.want) << c.urls;
  }
}

}  // namespace
