// The request trace of the host family: requests and responses of the HTTP client, with
// secrets masked, written to standard error or a file as the host's trace setting says.
#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::trace {

inline constexpr std::string_view kPrivateDataHidden = "[PRIVATE DATA HIDDEN]";
inline constexpr std::string_view kMultipartHidden = "[MULTIPART/FORM-DATA CONTENT HIDDEN]";

// Hides credentials in a wire dump: Authorization, Proxy-Authorization and X-Auth* header
// values (header names in any letter case, as HTTP/2 writes them in lower case), secret
// query/form values, secret JSON string members and the user information of addresses.
std::string MaskSecrets(std::string_view dump);

// Whether the value of the header `name` is masked in a dump, whatever its letter case.
bool IsSecretHeader(std::string_view name);

// "http://admin:pass@host/x" becomes "http://[PRIVATE DATA HIDDEN]@host/x", for every
// address in `text`: messages name addresses, and their user information is a credential.
std::string HideUserInfo(std::string_view text);

// `text` with every occurrence of `secret` replaced by kPrivateDataHidden: for a secret that
// was sent and that a server may quote back anywhere, under any name.
std::string HideValue(std::string_view text, std::string_view secret);

// "2019-05-13T06:50:12+02:00" in the local zone ("Z" when the offset is zero).
std::string FormatTime(std::chrono::system_clock::time_point at);

class Printer {
 public:
  // Writes to `out`, which must outlive the printer.
  explicit Printer(std::ostream& out);
  ~Printer();  // in trace.cpp, where the file stream is a complete type

  // The destination for the host's trace setting: none for "" and "false", `errorStream`
  // for "true" (both compared without regard to case), else the setting is a file path
  // opened for appending and created owner-only. A file that cannot be opened falls back
  // to `errorStream`, which is told why.
  static std::unique_ptr<Printer> ForSetting(std::string_view setting, std::ostream& errorStream);

  // Writes `text`, adding a newline when it lacks one.
  void Print(std::string_view text);

  // The REQUEST block: heading, start time and the masked dump. `head` is the request line
  // and headers, `body` what followed; a multipart body is never shown.
  void Request(std::chrono::system_clock::time_point start, std::string_view head,
               std::string_view body);

  // The RESPONSE block: heading, time of receipt, elapsed time and the masked dump.
  void Response(std::chrono::system_clock::time_point received,
                std::chrono::system_clock::duration elapsed, std::string_view dump);

  // From now on `secret` is hidden wherever it appears in what this printer writes.
  void HideEverywhere(std::string secret);

  bool WritesToFile() const { return file_ != nullptr; }
  // Closes the trace file; later output is dropped. Nothing to do for standard error.
  void Close();

 private:
  std::unique_ptr<std::ofstream> file_;
  std::ostream* out_ = nullptr;
  std::vector<std::string> hidden_;
};

}  // namespace sdk::trace
