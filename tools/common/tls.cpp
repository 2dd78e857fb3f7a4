/*
 * Makes throw-away EC P-256 certificates as PEM text and builds HTTPS servers that present them.
 * MakeCA and IssueCert take one path: NewKey makes a key, NewCert sets serial, validity, subject
 * and issuer, AddExtension adds the usages, the issuer's key signs with SHA-256, and ToPem turns
 * certificate and key into text. IssueCert reads its CA back from PEM, so a CA made by MakeCA can
 * sign in a later call. Any OpenSSL failure on these paths aborts the process through Check
 * instead of returning.
 */
#include "common/tls.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace standin {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// OpenSSL fails here only when memory runs out; a test tool has nothing better to do then.
void Check(bool ok, const char* what) {
  // Returns on success; otherwise it names the failed step on stderr and aborts, so callers never
  // go on with a null object.
  if (ok) return;
  std::fprintf(stderr, "stand-in: %s failed\n", what);
  std::abort();
}

// Writes the object into a memory BIO and copies the bytes out, since the data pointer belongs to
// the BIO, which is freed on return.
std::string ToPem(int (*write)(BIO*, void*), void* object) {
  Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
  Check(bio && write(bio.get(), object) == 1, "writing PEM");
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(n));
}

std::string CertPem(X509* cert) {
  return ToPem([](BIO* b, void* c) { return PEM_write_bio_X509(b, static_cast<X509*>(c)); }, cert);
}

std::string KeyPem(EVP_PKEY* key) {
  return ToPem(
      [](BIO* b, void* k) {
        return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(k), nullptr, nullptr, 0, nullptr,
                                        nullptr);
      },
      key);
}

// A read-only BIO over the string's own bytes, so the string must outlive it; the callers use it
// within one statement.
Bio ReadBio(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  Check(bio != nullptr, "reading PEM");
  return bio;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  // Both certificates go into the context so that "hash" and "keyid" values can be computed from
  // the subject's key and the issuer's identifier; MakeCA passes the CA as both.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext && X509_add_ext(cert, ext, -1) == 1, "adding an extension");
  // X509_add_ext keeps a copy, so the extension made here is freed.
  X509_EXTENSION_free(ext);
}

// A certificate for a new key, still to be signed; `issuer` is null for a self-signed one.
Cert NewCert(EVP_PKEY* key, const std::string& commonName, X509* issuer) {
  Cert cert(X509_new(), &X509_free);
  Check(cert != nullptr, "X509_new");
  unsigned char serial[8];
  Check(RAND_bytes(serial, sizeof serial) == 1, "RAND_bytes");
  // Clearing the top bit of the first byte keeps the DER integer positive.
  serial[0] &= 0x7f;  // serial numbers are positive
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  Check(bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())), "setting the serial");
  BN_free(bn);
  X509_set_version(cert.get(), 2);
  // Valid from one hour before now until seven days after it.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  return cert;
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  Check(key != nullptr, "generating a key");
  return key;
}

}  // namespace

KeyPair MakeCA(const std::string& commonName) {
  Key key = NewKey();
  Cert cert = NewCert(key.get(), commonName, nullptr);
  // Self-signed, the certificate is its own issuer, with CA:TRUE and certificate signing in its
  // key usage.
  AddExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
  Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");
  return {CertPem(cert.get()), KeyPem(key.get())};
}

KeyPair IssueCert(const KeyPair& ca, const std::string& commonName, Use use) {
  // The CA comes back from its PEM texts; each temporary BIO lives until the end of its statement,
  // long enough for the read.
  Cert caCert(PEM_read_bio_X509(ReadBio(ca.certPem).get(), nullptr, nullptr, nullptr), &X509_free);
  Key caKey(PEM_read_bio_PrivateKey(ReadBio(ca.keyPem).get(), nullptr, nullptr, nullptr),
            &EVP_PKEY_free);
  Check(caCert && caKey, "reading the CA");
  Key key = NewKey();
  Cert cert = NewCert(key.get(), commonName, caCert.get());
  AddExtension(cert.get(), caCert.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert.get(), caCert.get(), NID_key_usage, "critical,digitalSignature");
  AddExtension(cert.get(), caCert.get(), NID_authority_key_identifier, "keyid");
  if (use == Use::kServer) {
    AddExtension(cert.get(), caCert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), caCert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  } else {
    AddExtension(cert.get(), caCert.get(), NID_ext_key_usage, "clientAuth");
  }
  Check(X509_sign(cert.get(), caKey.get(), EVP_sha256()) > 0, "signing");
  return {CertPem(cert.get()), KeyPem(key.get())};
}

std::unique_ptr<httplib::Server> MakeTLSServer(const KeyPair& server, const std::string& clientCA) {
  using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
  // A length of -1 makes OpenSSL read the text up to its terminating zero.
  Bio certBio(BIO_new_mem_buf(server.certPem.data(), -1), &BIO_free);
  Bio keyBio(BIO_new_mem_buf(server.keyPem.data(), -1), &BIO_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(
      PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr), &X509_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
  X509_STORE* store = nullptr;  // the server takes it over
  // X509_STORE_add_cert returns 1 for each certificate added and keeps its own reference, so each
  // parsed copy is freed and loaded counts the successes.
  if (!clientCA.empty()) {
    Bio caBio(BIO_new_mem_buf(clientCA.data(), static_cast<int>(clientCA.size())), &BIO_free);
    store = X509_STORE_new();
    int loaded = 0;
    while (X509* ca = PEM_read_bio_X509(caBio.get(), nullptr, nullptr, nullptr)) {
      loaded += X509_STORE_add_cert(store, ca);
      X509_free(ca);
    }
    // A client CA text with no readable certificate gives null rather than a server that demands
    // no client certificate.
    if (loaded == 0) {
      X509_STORE_free(store);
      return nullptr;
    }
  }
  // An empty clientCA leaves the store null, so no client certificate is asked for.
  return std::make_unique<httplib::SSLServer>(cert.get(), key.get(), store);
}

}  // namespace standin
