/*
 * Makes the throwaway folders, keys, certificates and server that the updater tests work with.
 * Keys and certificates come from command line tools run through mustRun, which throws when a tool
 * fails, and their files live in a TempDir owned by the object, so they vanish with it. Signing
 * writes the content to a file, has minisign sign it and reads the result back. HttpsServer loads
 * its certificate from a TestCa; start must run before url, because the port is unknown until
 * then.
 */
#include "tests/host/update/update_fixture.h"

#include <sodium.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/process_fixture.h"

namespace glintara {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // The process id separates test programs running at once, the counter the folders within one.
    static std::atomic<int> next{0};
    path_ =
        fs::temp_directory_path() / ("glintara-update-test-" + std::to_string(getpid()) + "-" + std::to_string(next++));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Gives the owner back the rights a test may have taken from the folder, without which its
    // content could not be removed. The error code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path &file, const std::string &content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string toBase64(const std::string &bytes) {
    // The length includes the closing NUL: 3 bytes need 5 characters here, cut to 4 below.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the NUL
    return out;
}

static void mustRun(const std::vector<std::string> &argv) {
    ProcessResult r = runProcess(argv, {}, 60);
    if (r.status != 0) throw std::runtime_error(argv[0] + " failed: " + r.err);
}

SigningKey::SigningKey() : pub_(dir_.path() / "key.pub"), sec_(dir_.path() / "key.sec") {
    mustRun({"minisign", "-G", "-W", "-p", pub_.string(), "-s", sec_.string()});
}

std::string SigningKey::publicKeyText() const { return toBase64(readFile(pub_)); }

const fs::path &SigningKey::secretKey() const { return sec_; }
const fs::path &SigningKey::publicKey() const { return pub_; }

// The signature lands beside the file: "program" gives "program.minisig".
std::string SigningKey::signFile(const fs::path &file, const std::string &trustedComment, bool legacy) const {
    fs::path sig = file.string() + ".minisig";
    std::vector<std::string> argv = {"minisign",    "-S", "-s",         sec_.string(), "-m",
                                     file.string(), "-x", sig.string(), "-t",          trustedComment};
    if (legacy) argv.push_back("-l");
    mustRun(argv);
    return readFile(sig);
}

std::string SigningKey::sign(const std::string &content, const std::string &trustedComment, bool legacy) const {
    TempDir work;
    writeFile(work.path() / "file", content);
    return toBase64(signFile(work.path() / "file", trustedComment, legacy));
}

TestCa::TestCa() {
    fs::path d = dir_.path();
    auto p = [&d](const char *name) { return (d / name).string(); };
    mustRun({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "2",
             "-subj", "/CN=glintara test CA", "-keyout", p("ca.key"), "-out", p("ca.pem")});
    mustRun({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
             "/CN=127.0.0.1", "-keyout", p("server.key"), "-out", p("server.csr")});
    // The address must stand in subjectAltName, where clients look when they connect to an IP
    // address.
    writeFile(d / "ext.cnf", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    mustRun({"openssl", "x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
             "-CAcreateserial", "-days", "2", "-extfile", p("ext.cnf"), "-out", p("server.pem")});
}

HttpsServer::HttpsServer(const TestCa &ca)
    : server_(std::make_unique<httplib::SSLServer>(ca.certFile().c_str(), ca.keyFile().c_str())) {}

void HttpsServer::start() {
    // Binding happens before the thread starts, so the port is set once start returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

HttpsServer::~HttpsServer() {
    // Makes listen_after_bind return; joining first would wait for ever. A server never started
    // has no thread to join.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string HttpsServer::url(const std::string &path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace glintara
