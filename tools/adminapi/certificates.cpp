// Certificate download of the admin API stand-in: the cluster's CA certificate as PEM text
// or in a key store, chosen by the Accept header.
#include <httplib.h>

#include "adminapi/state.h"
#include "common/tls.h"

namespace adminapi {
namespace {

// A key store in the JKS layout holding no entries (magic, version 2, count 0) and a fixed
// 20-byte digest: binary, with the bytes that a text conversion would spoil.
const std::string& KeyStore() {
  static const std::string bytes = {'\xfe', '\xed', '\xfe', '\xed', '\x00', '\x00', '\x00', '\x02',
                                    '\x00', '\x00', '\x00', '\x00', '\x0d', '\x0a', '\x00', '\x1a',
                                    '\xff', '\x80', '\x7f', '\x0a', '\x0d', '\x00', '\x01', '\x02',
                                    '\x03', '\x04', '\x05', '\x06', '\x07', '\x08', '\x09', '\x0b'};
  return bytes;
}

void GetCertificate(State& s, const httplib::Request& req, httplib::Response& res) {
  if (!s.options.certificates) throw Reply{404, "Certificate download is not available."};
  if (req.get_header_value("Accept").find("application/octet-stream") != std::string::npos) {
    res.set_content(KeyStore(), "application/octet-stream");
    return;
  }
  if (s.certificatePem.empty()) s.certificatePem = standin::MakeCA("orvel-cluster-ca").certPem;
  res.set_content(s.certificatePem, "text/plain");
}

}  // namespace

void AddCertificateRoutes(Routes& routes) { routes.Get("/files/ca-certificates", GetCertificate); }

}  // namespace adminapi
