// URL pieces the REST client needs: form encoding, one-segment path escaping, query merging
// and the web-linking "Link" header.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::rest {

// Name to values, as in a query string or a form body; names come out in byte order.
using Values = std::map<std::string, std::vector<std::string>>;

// Form encoding of one value: letters, digits and "-_.~" stay, a blank becomes "+".
std::string QueryEscape(std::string_view value);
// Percent-encoding of a value placed as one path segment: only letters, digits and "-_.~" stay.
std::string PathEscape(std::string_view value);
// The value of an escaped path segment ("+" stays); none when an escape is broken.
std::optional<std::string> PathUnescape(std::string_view value);
// The first segment "." or ".." of the path of `url`, which senders and servers collapse with
// its neighbours: a name placed there would address another resource. None when there is none.
std::optional<std::string> DotSegment(std::string_view url);
// "a=1&b=x+y", names sorted, each name's values in order.
std::string EncodeValues(const Values& values);
// The pairs of a query or form string; a pair with a broken escape is skipped.
Values ParseQuery(std::string_view query);

// `rawURL` with `query` added to the query it already carries, re-encoded in name order;
// unchanged when `query` is empty.
std::string BuildURL(const std::string& rawURL, const Values& query);

// The links of "Link" header values (RFC 8288), by relation type in lower case. The first
// link of a relation wins.
std::map<std::string, std::string> ParseLinks(const std::vector<std::string>& headerValues);

}  // namespace sdk::rest
