#include "adminapi/cert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace adminapi {
namespace {

// Adapts an OpenSSL free function to unique_ptr, so every early return releases the key,
// certificate and extension.
template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};

using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509_free>>;
using Ext = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

// fclose runs even when the write fails, so the file is always closed; success needs both the
// writer returning 1 and a clean close.
bool WritePem(const std::string& path, auto write) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  bool ok = write(f) == 1;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

std::optional<std::string> WriteSelfSignedCertificate(const std::string& dir) {
  Key key(EVP_EC_gen("P-256"));
  Cert cert(X509_new());
  if (!key || !cert) return "could not create a key";
  // The version field is zero-based, so 2 marks an X.509 v3 certificate, which can carry the
  // extension added below.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // The certificate is valid from one hour ago, so clients whose clocks run slightly behind accept
  // it, until seven days ahead.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject, together with signing by the certificate's own key, is what makes it
  // self-signed.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  Ext san(X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"));
  if (!san || X509_add_ext(cert.get(), san.get(), -1) != 1) return "could not add the names";
  // X509_sign returns the signature size, so 0 means failure.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return "could not sign";
  bool ok = WritePem(dir + "/cert.pem", [&](FILE* f) { return PEM_write_X509(f, cert.get()); }) &&
            WritePem(dir + "/key.pem", [&](FILE* f) {
              return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            });
  if (!ok) return "could not write the certificate into " + dir;
  return std::nullopt;
}

}  // namespace adminapi
