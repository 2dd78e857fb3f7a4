/*
 * Helpers that URL-encode query and path parts, parse and merge queries, find "." and ".." path
 * segments, and turn Link header values into a map from rel to URI. Escape and Unescape are the
 * shared core, with a flag choosing whether a blank is "+". BuildURL chains ParseQuery and
 * EncodeValues to fold extra values into an existing query.
 */
#include "sdk/rest/url.h"

#include <cctype>
#include <optional>

#include "sdk/text/text.h"

namespace sdk::rest {
namespace {

bool Unreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~';
}

// Keeps unreserved bytes and writes each other byte as %XX in upper-case hex; with blankAsPlus a
// blank becomes "+". Example: "a b/" gives "a+b%2F" for a query and "a%20b%2F" for a path.
std::string Escape(std::string_view value, bool blankAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ' && blankAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns nullopt when a % lacks two following hex digits, so "%4" or "%zz" fails the whole value;
// every other byte passes through unchanged.
std::optional<std::string> Unescape(std::string_view s, bool plusAsBlank) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+' && plusAsBlank) {
      out += ' ';
    } else if (s[i] == '%') {
      if (i + 2 >= s.size()) return std::nullopt;
      int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Parses `<uri>; name=value; name="quoted"` from `s` at `i`; returns the URI and fills `rels`.
// On a malformed link `i` moves past the next comma and nothing is returned.
std::optional<std::string> NextLink(std::string_view s, std::size_t& i,
                                    std::vector<std::string>& rels) {
  auto skipBlanks = [&] {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  };
  // Recovery resumes just past the next comma so ParseLinks can go on with the following link;
  // with no comma, i goes to the end and the loop stops.
  auto fail = [&]() -> std::optional<std::string> {
    std::size_t comma = s.find(',', i);
    i = comma == std::string_view::npos ? s.size() : comma + 1;
    return std::nullopt;
  };
  rels.clear();
  skipBlanks();
  if (i >= s.size() || s[i] != '<') return fail();
  std::size_t close = s.find('>', i);
  if (close == std::string_view::npos) return fail();
  std::string uri(text::Trim(s.substr(i + 1, close - i - 1)));
  i = close + 1;
  for (skipBlanks(); i < s.size() && s[i] == ';'; skipBlanks()) {
    ++i;
    std::size_t nameEnd = s.find_first_of("=;,", i);
    if (nameEnd == std::string_view::npos) nameEnd = s.size();
    std::string name = text::Lower(text::Trim(s.substr(i, nameEnd - i)));
    i = nameEnd;
    std::string value;
    if (i < s.size() && s[i] == '=') {
      ++i;
      skipBlanks();
      if (i < s.size() && s[i] == '"') {
        for (++i; i < s.size() && s[i] != '"'; ++i) {
          if (s[i] == '\\' && i + 1 < s.size()) ++i;
          value += s[i];
        }
        if (i >= s.size()) return fail();
        ++i;
      } else {
        std::size_t end = s.find_first_of(";,", i);
        if (end == std::string_view::npos) end = s.size();
        value = text::Trim(s.substr(i, end - i));
        i = end;
      }
    }
    // A rel may list several blank-separated types, each stored lower-cased: rel="Next Last"
    // yields next and last.
    if (name == "rel") {
      std::string_view rest = value;
      while (!(rest = text::Trim(rest)).empty()) {
        std::size_t blank = 0;
        while (blank < rest.size() && !std::isspace(static_cast<unsigned char>(rest[blank])))
          ++blank;
        rels.push_back(text::Lower(rest.substr(0, blank)));
        rest.remove_prefix(blank);
      }
    }
  }
  // After the parameters only a comma or the end of the text may follow; anything else discards
  // this link.
  if (i < s.size() && s[i] != ',') return fail();
  if (i < s.size()) ++i;
  return uri;
}

}  // namespace

std::string QueryEscape(std::string_view value) { return Escape(value, true); }
std::string PathEscape(std::string_view value) { return Escape(value, false); }

std::optional<std::string> PathUnescape(std::string_view value) { return Unescape(value, false); }

std::optional<std::string> DotSegment(std::string_view url) {
  std::size_t start = url.find("://");
  start = url.find('/', start == std::string_view::npos ? 0 : start + 3);
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view path = url.substr(start, url.find_first_of("?#", start) - start);
  while (!path.empty()) {
    path.remove_prefix(1);  // the slash
    std::string_view segment = path.substr(0, path.find('/'));
    if (segment == "." || segment == "..") return std::string(segment);
    path.remove_prefix(segment.size());
  }
  return std::nullopt;
}

std::string EncodeValues(const Values& values) {
  std::string out;
  for (const auto& [name, list] : values) {
    for (const std::string& value : list) {
      // Pairs are joined with "&" in the order Values iterates its names, one pair per value, so a
      // name with two values appears twice.
      if (!out.empty()) out += '&';
      out += QueryEscape(name) + "=" + QueryEscape(value);
    }
  }
  return out;
}

Values ParseQuery(std::string_view query) {
  Values values;
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // Empty pieces from "&&" or a trailing "&" are skipped; a name without "=" gets the value "",
    // and a pair whose name or value fails to unescape is dropped.
    if (pair.empty()) continue;
    std::size_t eq = pair.find('=');
    auto name = Unescape(pair.substr(0, eq), true);
    auto value = Unescape(eq == std::string_view::npos ? "" : pair.substr(eq + 1), true);
    if (name && value) values[*name].push_back(*value);
  }
  return values;
}

std::string BuildURL(const std::string& rawURL, const Values& query) {
  if (query.empty()) return rawURL;
  std::string_view url = rawURL;
  std::size_t hash = url.find('#');
  std::string_view fragment = hash == std::string_view::npos ? "" : url.substr(hash);
  url = url.substr(0, hash);
  std::size_t mark = url.find('?');
  Values merged = mark == std::string_view::npos ? Values() : ParseQuery(url.substr(mark + 1));
  for (const auto& [name, list] : query) {
    auto& into = merged[name];
    into.insert(into.end(), list.begin(), list.end());
  }
  return std::string(url.substr(0, mark)) + "?" + EncodeValues(merged) + std::string(fragment);
}

std::map<std::string, std::string> ParseLinks(const std::vector<std::string>& headerValues) {
  std::map<std::string, std::string> links;
  std::vector<std::string> rels;
  for (std::string_view value : headerValues) {
    std::size_t i = 0;
    while (i < value.size()) {
      auto uri = NextLink(value, i, rels);
      // A malformed link has already moved i past its comma, so the loop goes on with the next
      // link rather than repeating.
      if (!uri) continue;
      // emplace keeps the first URI seen for a rel; later links with the same rel, in this or
      // later header values, are ignored.
      for (const std::string& rel : rels) links.emplace(rel, *uri);
    }
  }
  return links;
}

}  // namespace sdk::rest
