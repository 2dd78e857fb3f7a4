/*
 * Reads a dot-separated access token's claims and expiry, and provides the base64 coding this
 * needs. NewIAMTokenInfo takes the text between the first two dots, decodes it with
 * Base64URLDecode after restoring its padding, and parses it as JSON. Any failure yields the empty
 * record, whose Exp of 0 IsTokenExpired treats as expired for any later time. Base64Encode writes
 * standard, padded base64 for Basic authorization.
 */
#include "sdk/authentication/iam_token.h"

#include <nlohmann/json.hpp>

#include "sdk/json/json.h"

namespace sdk::authentication {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The URL-safe alphabet: '-' and '_' stand for 62 and 63, while '+', '/', '=' and any other
// character give -1.
int URLValue(char c) {
  if (c == '-') return 62;
  if (c == '_') return 63;
  if (c == '+' || c == '/') return -1;
  auto pos = kAlphabet.find(c);
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// An absent or non-string claim reads as empty.
std::string Text(const nlohmann::json& claims, const char* key) {
  auto it = claims.find(key);
  return it != claims.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::string Base64Encode(std::string_view data) {
  std::string out;
  std::size_t i = 0;
  // Each full three-byte group becomes four characters.
  for (; i + 2 < data.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                 (static_cast<unsigned char>(data[i + 1]) << 8) |
                 static_cast<unsigned char>(data[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(v >> shift) & 63];
  }
  // One leftover byte gives two characters and "=="; two give three characters and "=". Example:
  // "ab" (0x61 0x62) gives "YWI=".
  if (std::size_t rest = data.size() - i; rest > 0) {
    unsigned v = static_cast<unsigned char>(data[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool Base64URLDecode(std::string_view text, std::string& out) {
  // Tokens leave out the padding; a length of 1 modulo 4 can never be valid.
  std::string padded(text);
  // Example: "YWI" (length 3) becomes "YWI="; text that is already padded keeps its length.
  if (padded.size() % 4 == 2) padded += "==";
  if (padded.size() % 4 == 3) padded += "=";
  if (padded.size() % 4 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < padded.size(); i += 4) {
    unsigned v = 0;
    int pads = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      char c = padded[i + j];
      // '=' is accepted only in the last group's final two places; once one is seen, any later
      // non-pad character fails.
      if (c == '=' && i + 4 == padded.size() && j >= 2) {
        ++pads;
        v <<= 6;
        continue;
      }
      int d = URLValue(c);
      if (d < 0 || pads > 0) return false;
      v = (v << 6) | static_cast<unsigned>(d);
    }
    // Two pads leave one byte and one pad leaves two: "YWI=" decodes to "ab".
    out += static_cast<char>((v >> 16) & 0xff);
    if (pads < 2) out += static_cast<char>((v >> 8) & 0xff);
    if (pads < 1) out += static_cast<char>(v & 0xff);
  }
  return true;
}

IAMTokenInfo NewIAMTokenInfo(std::string_view token) {
  auto first = token.find('.');
  if (first == std::string_view::npos) return {};
  auto second = token.find('.', first + 1);
  if (second == std::string_view::npos) return {};
  std::string payload;
  // Only the middle part is decoded; the parts around it are not read.
  if (!Base64URLDecode(token.substr(first + 1, second - first - 1), payload)) return {};
  auto parsed = json::ParseJSON(payload);
  if (!parsed || !parsed->is_object()) return {};
  const nlohmann::json& claims = *parsed;
  IAMTokenInfo info;
  if (auto exp = claims.find("exp"); exp != claims.end()) {
    // A present but non-integer exp discards every claim, while a missing exp keeps the other
    // claims with Exp 0.
    if (!exp->is_number_integer()) return {};
    info.Exp = exp->get<std::int64_t>();
  }
  info.IAMID = Text(claims, "iam_id");
  info.ID = Text(claims, "id");
  info.RealmID = Text(claims, "realmid");
  info.Sub = Text(claims, "sub");
  info.SubType = Text(claims, "sub_type");
  info.UniqueInstanceCrns = Text(claims, "unique_instance_crns");
  info.Email = Text(claims, "email");
  if (auto account = claims.find("account"); account != claims.end() && account->is_object()) {
    info.AccountID = Text(*account, "bss");
  }
  return info;
}

// Example: Exp 1000 at now 996 leaves 4 seconds, so the token counts as expired.
bool IsTokenExpired(const IAMTokenInfo& info, std::int64_t now) { return info.Exp - now < 5; }

}  // namespace sdk::authentication
