// The public cloud's IAM access token: its claims, its expiry, and its refresh.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk::authentication {

// Claims of an access token. Only `Exp` is used; the others are kept for completeness of
// the record the token carries.
struct IAMTokenInfo {
  std::string IAMID;
  std::string ID;
  std::string RealmID;
  std::string Sub;
  std::string SubType;
  std::string UniqueInstanceCrns;
  std::string Email;
  std::string AccountID;
  std::int64_t Exp = 0;  // seconds since 1970
};

// Decodes the token's middle part; an undecodable token gives the empty record (Exp 0).
IAMTokenInfo NewIAMTokenInfo(std::string_view token);

// True when fewer than 5 seconds of validity remain at `now` (seconds since 1970).
bool IsTokenExpired(const IAMTokenInfo& info, std::int64_t now);

// Standard and URL-safe base64, the forms tokens and Basic authorization use.
std::string Base64Encode(std::string_view data);
bool Base64URLDecode(std::string_view text, std::string& out);

}  // namespace sdk::authentication
