// Throw-away certificates for local TLS: a CA, server certificates for 127.0.0.1 and client
// certificates, as PEM text. EC P-256 keys, so making them takes microseconds, not seconds.
#pragma once

#include <string>

namespace kubeapi {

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

}  // namespace kubeapi
