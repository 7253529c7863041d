// What the updater tests make at run time: minisign keys and signatures
// (Debian's minisign), a throwaway certificate authority with a certificate for
// 127.0.0.1 (openssl), and an HTTPS server on 127.0.0.1 (cpp-httplib).
#pragma once

#include <httplib.h> // Debian's build, with OpenSSL (pkg-config cpp-httplib)

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace glintara {

// A new folder below the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path &file);
void writeFile(const std::filesystem::path &file, const std::string &content);
std::string toBase64(const std::string &bytes);

// A minisign key pair without a password.
class SigningKey {
public:
    SigningKey();
    // base64 of the .pub file, as the updater's public key setting holds it.
    std::string publicKeyText() const;
    // base64 of the .sig file for `content` (prehashed, or the legacy form).
    std::string sign(const std::string &content, const std::string &trustedComment, bool legacy = false) const;
    // Signs a file on disk; the .sig file's text.
    std::string signFile(const std::filesystem::path &file, const std::string &trustedComment,
                         bool legacy = false) const;
    const std::filesystem::path &secretKey() const;
    const std::filesystem::path &publicKey() const;

private:
    TempDir dir_;
    std::filesystem::path pub_, sec_;
};

// A certificate authority and a server certificate for 127.0.0.1 it signed.
class TestCa {
public:
    TestCa();
    std::string caFile() const { return (dir_.path() / "ca.pem").string(); }
    std::string certFile() const { return (dir_.path() / "server.pem").string(); }
    std::string keyFile() const { return (dir_.path() / "server.key").string(); }

private:
    TempDir dir_;
};

// cpp-httplib's HTTPS server on a free port of 127.0.0.1, stopped with the object.
class HttpsServer {
public:
    explicit HttpsServer(const TestCa &ca);
    ~HttpsServer();
    httplib::SSLServer &routes() { return *server_; }
    void start();
    std::string url(const std::string &path) const;

private:
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace glintara
