/*
 * Supplies the server's certificate and key as PEM texts, read from two files or generated when
 * neither file exists. loadOrMakeCertificate decides between the two; makePair builds and signs
 * the pair in memory, and only then are the files written, the key before the certificate. OpenSSL
 * objects are held in smart pointers, so that each early return frees them.
 */
#include "sila/certificate.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <memory>
#include <sys/stat.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "qtcore/qt_files.h"

namespace sila {

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

std::string bioText(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no closing zero, so the text is
    // copied by length while the BIO still lives.
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(size));
}

bool addExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate stands as both issuer and subject, since it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension) return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding it worked.
    const bool ok = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

bool makePair(Credentials& out) {
    Key key(EVP_EC_gen("P-256"));
    if (!key) return false;
    Certificate certificate(X509_new());
    if (!certificate) return false;
    // Versions count from 0, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return false;
    // The first byte is the most significant, and clearing its top bit keeps the serial positive
    // within 16 bytes: 0xff becomes 0x7f.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Starting a minute in the past lets a client whose clock is slightly behind accept the new
    // certificate at once.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    // Ten times 365 days, 315360000 seconds; leap days are not added.
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    const std::string host = QSysInfo::machineHostName().toStdString();
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("PlateReader"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(host.empty() ? "localhost" : host.c_str()), -1,
                               -1, 0);
    // The name is copied, so its entries have to be complete by now.
    X509_set_issuer_name(certificate.get(), name);
    std::string names = "DNS:localhost,IP:127.0.0.1,IP:::1";
    // The host is left out when it is empty or would repeat localhost.
    if (!host.empty() && host != "localhost") names += ",DNS:" + host;
    if (!addExtension(certificate.get(), NID_subject_alt_name, names) ||
        !addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !addExtension(certificate.get(), NID_ext_key_usage, "serverAuth"))
        return false;
    // The signature covers everything set above, so any further field or extension must be added
    // before this. The result is the signature's length, 0 on failure.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) return false;

    Bio certBio(BIO_new(BIO_s_mem())), keyBio(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_X509(certBio.get(), certificate.get())) return false;
    // Without a cipher the key is written as unencrypted PEM; its protection is the file's mode.
    if (!PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)) return false;
    out.certificatePem = bioText(certBio.get());
    out.keyPem = bioText(keyBio.get());
    return true;
}

bool readAll(const std::string& path, std::string& out, std::string& error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + ": " + file.errorString().toStdString();
        return false;
    }
    out = file.readAll().toStdString();
    return true;
}

}  // namespace

bool loadCertificate(const std::string& certificatePath, const std::string& keyPath, Credentials& out,
                     std::string& error) {
    return readAll(certificatePath, out.certificatePem, error) && readAll(keyPath, out.keyPem, error);
}

bool loadOrMakeCertificate(const std::string& certificatePath, const std::string& keyPath, Credentials& out,
                           std::string& error) {
    // One existing file is enough to go and load: if the other is missing, the caller gets an
    // error and the file that is there is not overwritten.
    if (QFileInfo::exists(QString::fromStdString(certificatePath)) ||
        QFileInfo::exists(QString::fromStdString(keyPath)))
        return loadCertificate(certificatePath, keyPath, out, error);
    if (!makePair(out)) {
        error = "the certificate could not be made";
        return false;
    }
    qtcore::QtFiles files;
    // The key first, made owner-only from the start, so no certificate
    // exists without its key and nobody else ever reads the key.
    const mode_t mask = ::umask(077);
    const ui::FileWrite key = files.writeAtomically(keyPath, out.keyPem);
    ::umask(mask);
    if (!key.ok) {
        error = keyPath + ": " + key.error;
        return false;
    }
    const ui::FileWrite certificate = files.writeAtomically(certificatePath, out.certificatePem);
    if (!certificate.ok) {
        error = certificatePath + ": " + certificate.error;
        return false;
    }
    return true;
}

}  // namespace sila
