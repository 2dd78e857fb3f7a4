#include <gtest/gtest.h>

#include "sdk/i18n/catalog.h"

namespace {

TEST(Render, FillsNamedPlaceholders) {
  EXPECT_EQ(sdk::i18n::Render("a {{.X}} b {{ .Y }}", {{"X", "1"}, {"Y", "2"}}), "a 1 b 2");
  EXPECT_EQ(sdk::i18n::Render("100% {{.Missing}}!", {}), "100% !");
}

}  // namespace
