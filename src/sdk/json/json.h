// JSON conventions of the REST stack: compact output with "<", ">" and "&" escaped. Records
// are read and written through their field tables (record.h).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace sdk::json {

// Compact text in member order; "<", ">" and "&" become \u003c, \u003e and \u0026 so the
// text can sit inside HTML unchanged.
std::string EncodeJSON(const nlohmann::ordered_json& value);

// Appends `text` as a JSON string: the escapes of a standard encoder plus "<", ">" and "&"
// as above; bytes that are not UTF-8 become U+FFFD. Every JSON text written, EncodeJSON's and
// that of records written field by field, has its strings from here.
void AppendString(std::string& out, std::string_view text);

// Well-formed UTF-8: no stray continuation bytes, cut or overlong sequences, surrogates, or
// code points past U+10FFFF.
bool IsUTF8(std::string_view text);
// The length of the longest well-formed start of `text`.
std::size_t UTF8Prefix(std::string_view text);

// A parse failure gives the position and the kind of error, never the text read.
Expected<nlohmann::json> ParseJSON(std::string_view text);

// The text of a parser exception without its "[json.exception...]" tag and without the
// input it quotes ("; last read: '...'"), which can be part of a token or password.
std::string ParseErrorText(const nlohmann::json::exception& e);

}  // namespace sdk::json
