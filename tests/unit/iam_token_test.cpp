#include <gtest/gtest.h>

#include "sdk/authentication/iam_token.h"

namespace {

using sdk::authentication::Base64Encode;
using sdk::authentication::IsTokenExpired;
using sdk::authentication::NewIAMTokenInfo;

// A token whose middle part is `claims`, URL-safe encoded without padding.
std::string Token(const std::string& claims, const std::string& prefix = "Bearer ") {
  std::string b64 = Base64Encode(claims);
  for (char& c : b64) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!b64.empty() && b64.back() == '=') b64.pop_back();
  return prefix + "eyJhbGciOiJIUzI1NiJ9." + b64 + ".sig";
}

TEST(IAMToken, DecodesExpiryOrGivesTheEmptyRecord) {
  struct Case {
    std::string token;
    std::int64_t exp;
  } cases[] = {
      {Token(R"({"exp":1700000000,"email":"a@b.c"})"), 1700000000},
      {Token(R"({"exp":17})"), 17},    // payload length % 4 == 2 needs "=="
      {Token(R"({"exp":170})"), 170},  // needs "="
      {Token(R"({"exp":1.5})"), 0},    // not an integer
      {Token(R"({"exp":"1"})"), 0},
      {Token("not json"), 0},
      {"no-dots-at-all", 0},
      {"a.b", 0},
      {"x.AAAAA.y", 0},  // length % 4 == 1 cannot be decoded
      {"x.e30+.y", 0},   // standard alphabet is not the token alphabet
  };
  for (const auto& c : cases) EXPECT_EQ(NewIAMTokenInfo(c.token).Exp, c.exp) << c.token;
  EXPECT_EQ(NewIAMTokenInfo(Token(R"({"exp":1,"email":"a@b.c"})")).Email, "a@b.c");
}

TEST(IAMToken, ExpiresWhenLessThanFiveSecondsRemain) {
  sdk::authentication::IAMTokenInfo info;
  info.Exp = 1000;
  EXPECT_TRUE(IsTokenExpired(info, 996));   // 4 s left
  EXPECT_FALSE(IsTokenExpired(info, 995));  // 5 s left
  EXPECT_TRUE(IsTokenExpired({}, 0));       // undecodable tokens always count as expired
}

TEST(Base64, EncodesWithPadding) {
  EXPECT_EQ(Base64Encode("hx:hx"), "aHg6aHg=");
  EXPECT_EQ(Base64Encode("ab"), "YWI=");
  EXPECT_EQ(Base64Encode("abc"), "YWJj");
  EXPECT_EQ(Base64Encode(""), "");
}

}  // namespace
