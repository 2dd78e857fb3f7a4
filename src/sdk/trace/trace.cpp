#include "sdk/trace/trace.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

#include "sdk/files/files.h"
#include "sdk/i18n/i18n.h"
#include "sdk/platform/local_time.h"
#include "sdk/terminal/color.h"
#include "sdk/text/text.h"

namespace sdk::trace {
namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The length of the secret header name prefix that `name` starts with, without regard to
// case (HTTP/2 dumps spell header names in lower case), or 0.
std::size_t SecretHeaderPrefix(std::string_view name) {
  for (std::string_view prefix : {"authorization", "proxy-authorization", "x-auth"}) {
    if (name.size() >= prefix.size() && text::Lower(name.substr(0, prefix.size())) == prefix) {
      return prefix.size();
    }
  }
  return 0;
}

// Header lines "Authorization...: v", "Proxy-Authorization...: v" and "X-Auth...: v" keep
// their name.
std::string MaskAuthHeaders(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    std::string_view line = text.substr(pos, eol == std::string_view::npos ? eol : eol - pos);
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    std::size_t prefix = SecretHeaderPrefix(line);
    std::size_t sep = prefix == 0 ? std::string_view::npos : line.find(": ", prefix);
    bool masked = sep != std::string_view::npos &&
                  std::none_of(line.begin() + prefix, line.begin() + sep, IsBlank);
    if (masked) {
      // The carriage return of a wire line stays, so the dump keeps its line ends.
      bool cr = line.ends_with('\r');
      out.append(line.substr(0, sep + 2)).append(kPrivateDataHidden);
      if (cr) out += '\r';
    } else {
      out.append(line);
    }
    if (eol != std::string_view::npos) out += '\n';
  }
  return out;
}

constexpr std::array<std::string_view, 4> kQueryWords = {"password", "token", "apikey", "passcode"};

// "...token=value&" loses the value, up to the next "&" or the end of the dump.
std::string MaskQueryValues(std::string_view text) {
  std::string lower = text::Lower(text);
  std::string out;
  std::size_t copied = 0;
  for (std::size_t eq = lower.find('='); eq != std::string::npos; eq = lower.find('=', eq + 1)) {
    std::string_view before = std::string_view(lower).substr(0, eq);
    bool secret = std::any_of(kQueryWords.begin(), kQueryWords.end(),
                              [&](std::string_view w) { return before.ends_with(w); });
    if (!secret) continue;
    std::size_t end = lower.find('&', eq + 1);
    if (end == std::string::npos) end = lower.size();
    out.append(text.substr(copied, eq + 1 - copied)).append(kPrivateDataHidden);
    copied = end;
    if (end == lower.size()) break;
    eq = end;
  }
  out.append(text.substr(copied));
  return out;
}

constexpr std::array<std::string_view, 4> kJSONWords = {"password", "token", "apikey", "api_key"};

// "refresh_token" and "apiKey" are secrets; "token_type" is not: the word must not be
// followed by a further underscore-joined part.
bool IsSecretName(std::string_view name) {
  std::string lower = text::Lower(name);
  for (std::string_view w : kJSONWords) {
    for (std::size_t p = lower.find(w); p != std::string::npos; p = lower.find(w, p + 1)) {
      if (lower.find('_', p + w.size()) == std::string::npos) return true;
    }
  }
  return false;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

// "name": "value" where the value is a JSON string: the position after the value's closing
// quote, or npos when the text at `quote` is no such member.
std::size_t MemberEnd(std::string_view text, std::size_t quote, std::string_view& name) {
  std::size_t close = text.find('"', quote + 1);
  if (close == std::string_view::npos) return close;
  name = text.substr(quote + 1, close - quote - 1);
  std::size_t i = SkipBlanks(text, close + 1);
  if (i >= text.size() || text[i] != ':') return std::string_view::npos;
  i = SkipBlanks(text, i + 1);
  if (i >= text.size() || text[i] != '"') return std::string_view::npos;
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

std::string MaskJSONMembers(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  std::size_t quote = text.find('"');
  while (quote != std::string_view::npos) {
    std::string_view name;
    std::size_t end = MemberEnd(text, quote, name);
    if (end == std::string_view::npos) {
      quote = text.find('"', quote + 1);
      continue;
    }
    if (IsSecretName(name)) {
      out.append(text.substr(copied, quote - copied));
      out.append(fmt::format("\"{}\":\"{}\"", name, kPrivateDataHidden));
      copied = end;
    }
    quote = text.find('"', end);
  }
  out.append(text.substr(copied));
  return out;
}

bool IsMultipart(std::string_view head) {
  std::string lower = text::Lower(head);
  for (std::size_t pos = 0; pos < lower.size();) {
    std::size_t eol = lower.find('\n', pos);
    std::string_view line = std::string_view(lower).substr(pos, eol - pos);
    if (line.starts_with("content-type:") && line.find("multipart/form-data") != line.npos) {
      return true;
    }
    pos = eol == std::string::npos ? lower.size() : eol + 1;
  }
  return false;
}

}  // namespace

bool IsSecretHeader(std::string_view name) {
  std::size_t prefix = SecretHeaderPrefix(name);
  return prefix != 0 && std::none_of(name.begin() + prefix, name.end(), IsBlank);
}

std::string HideUserInfo(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t scheme = text.find("://"); scheme != std::string_view::npos;
       scheme = text.find("://", scheme + 3)) {
    std::size_t start = scheme + 3;
    std::size_t end = start;
    while (end < text.size() &&
           std::string_view("/?#\"'<> \t\r\n").find(text[end]) == std::string_view::npos) {
      ++end;
    }
    std::size_t at = text.substr(start, end - start).rfind('@');
    if (at == std::string_view::npos) continue;
    out.append(text.substr(copied, start - copied)).append(kPrivateDataHidden);
    copied = start + at;
  }
  out.append(text.substr(copied));
  return out;
}

std::string MaskSecrets(std::string_view dump) {
  return HideUserInfo(MaskJSONMembers(MaskQueryValues(MaskAuthHeaders(dump))));
}

std::string HideValue(std::string_view text, std::string_view secret) {
  std::string out(text);
  if (secret.empty()) return out;
  for (std::size_t at = out.find(secret); at != std::string::npos;
       at = out.find(secret, at + kPrivateDataHidden.size())) {
    out.replace(at, secret.size(), kPrivateDataHidden);
  }
  return out;
}

std::string FormatTime(std::chrono::system_clock::time_point at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  platform::LocalTime local = platform::ToLocalTime(t);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local.fields);
  long offset = local.utcOffsetSeconds / 60;
  if (offset == 0) return std::string(stamp) + "Z";
  char sign = offset < 0 ? '-' : '+';
  offset = offset < 0 ? -offset : offset;
  return fmt::format("{}{}{:02}:{:02}", stamp, sign, offset / 60, offset % 60);
}

Printer::Printer(std::ostream& out) : out_(&out) {}

Printer::~Printer() = default;

std::unique_ptr<Printer> Printer::ForSetting(std::string_view setting, std::ostream& errorStream) {
  std::string lower = text::Lower(setting);
  if (lower.empty() || lower == "false") return nullptr;
  if (lower == "true") return std::make_unique<Printer>(errorStream);
  std::string name(setting);
  std::filesystem::path path = files::PathFromUtf8(name);
  // Created owner-only: the trace can hold request bodies.
  std::error_code ec;
  files::File::OpenToAppend(path, ec);
  if (!ec) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::app | std::ios::binary);
    if (*file) {
      auto printer = std::make_unique<Printer>(*file);
      printer->file_ = std::move(file);
      return printer;
    }
    ec = std::error_code(errno, std::generic_category());
  }
  std::string reason = fmt::format("open {}: {}", name, ec.message());
  auto printer = std::make_unique<Printer>(errorStream);
  printer->Print(i18n::T("An error occurred when creating log file '{{.Path}}':\n{{.Error}}\n\n",
                         {{"Path", name}, {"Error", reason}}));
  return printer;
}

void Printer::HideEverywhere(std::string secret) {
  if (!secret.empty()) hidden_.push_back(std::move(secret));
}

void Printer::Print(std::string_view text) {
  if (out_ == nullptr) return;
  std::string shown(text);
  for (const std::string& secret : hidden_) shown = HideValue(shown, secret);
  *out_ << shown;
  if (!text.ends_with('\n')) *out_ << '\n';
  out_->flush();
}

void Printer::Request(std::chrono::system_clock::time_point start, std::string_view head,
                      std::string_view body) {
  std::string dump(head);
  if (IsMultipart(head)) {
    dump.append(kMultipartHidden);
  } else {
    dump.append(body);
  }
  Print(fmt::format("\n{} [{}]\n{}\n", terminal::HeaderColor(i18n::T("REQUEST:")),
                    FormatTime(start), MaskSecrets(dump)));
}

void Printer::Response(std::chrono::system_clock::time_point received,
                       std::chrono::system_clock::duration elapsed, std::string_view dump) {
  double ms = std::chrono::duration<double, std::milli>(elapsed).count();
  Print(fmt::format("\n{} [{}] {} {:.0f}ms\n{}\n", terminal::HeaderColor(i18n::T("RESPONSE:")),
                    FormatTime(received), terminal::HeaderColor(i18n::T("Elapsed:")), ms,
                    MaskSecrets(dump)));
}

void Printer::Close() {
  if (!file_) return;
  file_->close();
  out_ = nullptr;
}

}  // namespace sdk::trace
