// JSON conventions of the REST stack: compact output with "<", ">" and "&" escaped. Records
// are read and written through their field tables (record.h). Only the library's names are
// declared here: the files that parse with it include it themselves.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/error.h"

namespace sdk::json {

// Appends `text` as a JSON string: the escapes of a standard encoder, plus "<", ">" and "&" as
// \u003c, \u003e and \u0026 so the text can sit inside HTML unchanged; bytes that are not
// UTF-8 become U+FFFD. Every JSON text the plug-in writes has its strings and keys from here.
void AppendString(std::string& out, std::string_view text);

// Appends `text` as the JSON number it holds, in the parser's own writing; a text that is no
// number is appended as a string.
void AppendNumberText(std::string& out, const std::string& text);

// Appends `value` in the shortest form that reads back the same ("0.0" for zero).
void AppendDouble(std::string& out, double value);

// Well-formed UTF-8: no stray continuation bytes, cut or overlong sequences, surrogates, or
// code points past U+10FFFF.
bool IsUTF8(std::string_view text);
// The length of the longest well-formed start of `text`.
std::size_t UTF8Prefix(std::string_view text);

// A parse failure gives the position and the kind of error, never the text read.
Expected<nlohmann::json> ParseJSON(std::string_view text);
// Whether `text` parses: the failure of ParseJSON, for a file that only checks a text.
Status CheckJSON(std::string_view text);

// The text of a parser exception without its "[json.exception...]" tag and without the
// input it quotes ("; last read: '...'"), which can be part of a token or password.
std::string ParseErrorText(const std::exception& e);

}  // namespace sdk::json
