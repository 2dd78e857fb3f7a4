// Messages are formatted by one compiled function that is handed each argument as the type it
// came as: the text must be what the library's sprintf makes of the same arguments, its
// refusals included.
#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/text/sprintf.h"

namespace {

// Runs the same format and arguments through fmt::sprintf and through Sprintf, with each argument
// converted by ToPrintfArgument. A format_error on either side becomes a "refused: " string.
// Matching refusals therefore compare equal, and a refusal on one side only fails the comparison.
template <class... Args>
void ExpectLibraryText(const char* format, const Args&... args) {
  auto text = [&](auto&& run) {
    try {
      return run();
    } catch (const fmt::format_error& e) {
      return std::string("refused: ") + e.what();
    }
  };
  std::string library = text([&] { return fmt::sprintf(format, args...); });
  std::string ours =
      text([&] { return sdk::text::Sprintf(format, {sdk::text::ToPrintfArgument(args)...}); });
  EXPECT_EQ(ours, library) << "format: " << format;
}

TEST(Sprintf, IntegersKeepTheirWidthAndSign) {
  ExpectLibraryText("%x %u %o", -1, -1, -1);
  ExpectLibraryText("%x %u", std::int64_t{-1}, std::int64_t{-2});
  ExpectLibraryText("%x %llu", -1LL, 3ULL);
  ExpectLibraryText("%zu %lu %d", std::size_t{7}, 8UL, 2147483647U);
  // The hh and h length modifiers narrow 300 and 70000, and both sides must print the same
  // narrowed values.
  ExpectLibraryText("%hhd %hd", 300, 70000);
  ExpectLibraryText("%i %X %#x %#o %+d % d %05d|%-6d|", 17, 255U, 255, 8, 5, 5, 42, 42);
}

TEST(Sprintf, CharactersFlagsAndNumbers) {
  ExpectLibraryText("%c %c %s", 'a', 65, 'c');
  ExpectLibraryText("%s %d %s", true, false, false);
  ExpectLibraryText("%f %g %.2f %e %10.3f %s", 1.5, 0.1, 2.345, 12345.678, 3.14159, 3.0);
}

TEST(Sprintf, Texts) {
  std::string owned = "h\xc3\xa9llo";
  ExpectLibraryText("%s|%5s|%-5s|%.3s|", owned, std::string("ab"), "cd",
                    std::string_view("abcdef"));
  // Positional arguments are mixed with a star width. Whatever the library makes of this, a
  // refusal included, must be matched.
  ExpectLibraryText("%2$s %1$s %*d", std::string("a"), std::string("b"), 5, 3);
  ExpectLibraryText("100%% sure");
}

TEST(Sprintf, ArgumentsThatDoNotFitAreRefusedAlike) {
  // Too few arguments, a text given for %d, a double given for %d, an unknown conversion and a
  // trailing percent must each give exactly what the library gives.
  ExpectLibraryText("%s %s", std::string("only one"));
  ExpectLibraryText("%d", std::string("text"));
  ExpectLibraryText("%d", 2.5);
  ExpectLibraryText("%q", 1);
  ExpectLibraryText("100%");
}

}  // namespace
