// Local TLS for the stand-ins: throw-away certificates (a CA, server certificates for
// 127.0.0.1 and client certificates, as PEM text) and HTTPS servers presenting them. EC P-256 keys,
// so making them takes microseconds, not seconds.
#pragma once

#include <memory>
#include <string>

#include <httplib.h>

namespace standin {

struct KeyPair {
  std::string certPem;
  std::string keyPem;  // unencrypted PKCS#8
};

// A self-signed certificate authority called `commonName`.
KeyPair MakeCA(const std::string& commonName);

// A certificate signed by `ca`. A server certificate names 127.0.0.1 and localhost; a client
// certificate's common name is the user name it authenticates.
enum class Use { kServer, kClient };
KeyPair IssueCert(const KeyPair& ca, const std::string& commonName, Use use);

// An HTTPS server presenting `server`; with `clientCA` (PEM) it demands client certificates
// signed by it. Null when the PEM texts cannot be read.
std::unique_ptr<httplib::Server> MakeTLSServer(const KeyPair& server, const std::string& clientCA);

}  // namespace standin
