/*
 * Checks the REST helpers against fixed inputs: escaping and unescaping one path segment, finding
 * dot segments that a path would collapse, merging queries in BuildURL, and reading a page count
 * from a Response's Link headers through GetTotalPagesCount. The page-count cases run as a
 * parameterized suite. Each case's name field becomes its test name, so names must be unique and
 * made only of characters gtest accepts in a name.
 */
#include <gtest/gtest.h>

#include "plugin/api/api_client.h"
#include "sdk/rest/url.h"

namespace {

using sdk::rest::BuildURL;

TEST(PathEscape, OneSegment) {
  // Letters, digits, dot, underscore, hyphen and tilde pass through unchanged. Every other byte,
  // slash and percent included, becomes %XX in uppercase hex, and non-ASCII input is escaped one
  // byte at a time.
  EXPECT_EQ(sdk::rest::PathEscape("my.topic_1-x~"), "my.topic_1-x~");
  EXPECT_EQ(sdk::rest::PathEscape("a b/c?d%e"), "a%20b%2Fc%3Fd%25e");
  EXPECT_EQ(sdk::rest::PathEscape("\xc3\xa9"), "%C3%A9");
}

TEST(PathUnescape, OneSegmentKeepsPlusAndRefusesBrokenEscapes) {
  // A plus stays a plus, unlike form decoding, and %2F decodes to a slash inside the segment.
  EXPECT_EQ(sdk::rest::PathUnescape("a%20b%2Fc+d"), "a b/c+d");
  EXPECT_EQ(sdk::rest::PathUnescape(sdk::rest::PathEscape("x y/\xc3\xa9")), "x y/\xc3\xa9");
  // A percent sign without two hex digits after it, whether cut off or followed by non-hex
  // characters, gives nullopt instead of passing the text through.
  EXPECT_EQ(sdk::rest::PathUnescape("100%"), std::nullopt);
  EXPECT_EQ(sdk::rest::PathUnescape("%zz"), std::nullopt);
}

// A segment that is all dots, one or two, collapses with the segment before it on the way out.
TEST(DotSegment, FindsSegmentsThatCollapse) {
  // The expected value is the collapsing segment itself. Only the path counts: dots in the query,
  // the fragment or the host give nullopt, and so do three dots or a name that merely starts with
  // a dot.
  struct Case {
    const char* url;
    std::optional<std::string> want;
  } cases[] = {
      {"https://h/admin/topics/..", ".."},
      {"https://h/admin/topics/./x", "."},
      {"https://h/schemas/../versions?x=1", ".."},
      {"https://h/admin/topics/...", std::nullopt},
      {"https://h/admin/topics/.a", std::nullopt},
      {"https://h/admin/topics?name=..", std::nullopt},
      {"https://h/p#/..", std::nullopt},
      {"https://h..:8080/p", std::nullopt},
      {"https://h", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(sdk::rest::DotSegment(c.url), c.want) << c.url;
}

TEST(BuildURL, MergesQueryInNameOrder) {
  // With no extra parameters the URL comes back untouched, including a query it already has.
  EXPECT_EQ(BuildURL("https://h/p", {}), "https://h/p");
  EXPECT_EQ(BuildURL("https://h/p?mode=cli", {}), "https://h/p?mode=cli");
  // The URL's own parameters and the added ones are merged and sorted by name. For a repeated name
  // the URL's own value comes first. The existing a=x+y keeps its plus, while the added b&c has
  // its ampersand escaped to %26.
  EXPECT_EQ(BuildURL("https://h/p?z=1&a=x+y", {{"page", {"2"}}, {"a", {"b&c"}}}),
            "https://h/p?a=x+y&a=b%26c&page=2&z=1");
  // In added values a space becomes a plus, and the asterisk and slashes are percent-escaped.
  EXPECT_EQ(BuildURL("http://h/p", {{"topic_filter", {"a* /x/"}}}),
            "http://h/p?topic_filter=a%2A+%2Fx%2F");
}

// One Link-header scenario. want is 1 when no last link or page parameter can be found, and 0 when
// the page is not a number.
struct PagesCase {
  const char* name;
  std::vector<std::string> link;  // header values; none: no Link header
  std::int64_t want;
};

class PageCount : public testing::TestWithParam<PagesCase> {};

TEST_P(PageCount, FromLastLink) {
  sdk::rest::Response response;
  // Only cases with values set the lowercase link header, so NoHeader really has none.
  if (!GetParam().link.empty()) response.header["link"] = GetParam().link;
  EXPECT_EQ(orvel::api::GetTotalPagesCount(response), GetParam().want);
}

// The count is the page parameter of the entry whose rel includes last. Entries may be spread
// across comma-separated items and several header values. A relative URI counts, a comma inside a
// quoted parameter does not split entries, and an unparsable item does not stop the items after
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageCount,
    testing::Values(
        PagesCase{"NoHeader", {}, 1},
        PagesCase{"LastPage7",
                  {R"(<https://h/admin/topics?mode=cli&page=2&per_page=20>; rel="next", )"
                   R"(<https://h/admin/topics?mode=cli&page=7&per_page=20>; rel="last")"},
                  7},
        PagesCase{
            "LastInSecondValue", {"<https://h/t?page=1>; rel=first", "</t?page=4>; rel=last"}, 4},
        PagesCase{"SeveralRelations", {R"(<https://h/t?page=3>; title="a,b"; rel="next last")"}, 3},
        PagesCase{"NoLastRelation", {R"(<https://h/t?page=3>; rel="next")"}, 1},
        PagesCase{"NoPageParameter", {R"(<https://h/t?per_page=3>; rel="last")"}, 1},
        PagesCase{"EmptyPage", {R"(<https://h/t?page=>; rel="last")"}, 1},
        PagesCase{"EmptyURI", {R"(<>; rel="last")"}, 1},
        PagesCase{"PageNotANumber", {R"(<https://h/t?page=seven>; rel="last")"}, 0},
        PagesCase{"Malformed", {"garbage, <https://h/t?page=5>; rel=last"}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
