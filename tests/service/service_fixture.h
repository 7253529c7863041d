// The real glintara-service process on 127.0.0.1 for tests over HTTP, with its store in a fresh
// temporary folder. The HTTP tests (service_http_test.cpp) are parameterised by a Backend, so they
// run unchanged against any store:
//
//   INSTANTIATE_TEST_SUITE_P(Postgres, ServiceHttp, ::testing::Values(Backend{"postgres", [](const auto &dir) {
//       return std::vector<std::string>{"--db", "postgresql://...", "--secret-file", (dir / "secret").string()};
//   }}), backendName);
//
// `storeArgs(dir)` is called once per test and must name an empty store; the same arguments are
// used again when a test restarts the service, so the store must outlive the process.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace glintara::service {

struct Backend {
    std::string name;
    std::function<std::vector<std::string>(const std::filesystem::path &dir)> storeArgs;
    // Runs one SQL statement on the store that `storeArgs` named, behind the service's back; the
    // first column of its first row, or "" when it gives none.
    std::function<std::string(const std::vector<std::string> &storeArgs, const std::string &sql)> query;
    std::string accounts; // the accounts table
};
// The value that follows "--db" in a backend's store arguments.
std::string databaseOf(const std::vector<std::string> &storeArgs);
// A SQLite file in the test's folder.
Backend sqliteBackend();
std::string backendName(const ::testing::TestParamInfo<Backend> &info);
inline void PrintTo(const Backend &backend, std::ostream *out) { *out << backend.name; }

// The path of the built glintara-service.
std::string serviceProgram();

// One running glintara-service; stopped (SIGTERM, then waited for) when destroyed.
class ServiceProcess {
public:
    // Starts `glintara-service --host 127.0.0.1 --port 0 <args>` and waits for its address.
    // Fails the test (and running() is false) when it does not start.
    ServiceProcess(const std::vector<std::string> &args, const std::filesystem::path &logFile);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    httplib::Client client() const;
    void kill(); // SIGKILL, as a crash would
    int stop();  // SIGTERM; the exit status

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

class ServiceTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    // (Re)starts the service on the backend's store with these extra arguments.
    void start(const std::vector<std::string> &extra = {});
    void restart() { start(extra_); }

    httplib::Result postJson(const std::string &path, const nlohmann::json &body);
    httplib::Result post(const std::string &path, const std::string &body, const std::string &type);
    httplib::Result get(const std::string &path, const httplib::Headers &headers = {});
    std::string query(const std::string &sql) { return GetParam().query(storeArgs_, sql); }

    std::filesystem::path dir; // the test's own folder, removed afterwards
    std::unique_ptr<ServiceProcess> service;

private:
    std::vector<std::string> storeArgs_, extra_;
};

// Sends raw bytes and gives the status code of the answer (0 when there is none), for requests
// a well-behaved client would never send.
int rawStatus(int port, const std::string &request);

// A socket to the service on 127.0.0.1, closed with the object.
class RawSocket {
public:
    explicit RawSocket(int port);
    ~RawSocket();
    RawSocket(const RawSocket &) = delete;
    RawSocket &operator=(const RawSocket &) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string &bytes);
    // One answer: its status (0 when none came) and body; the connection stays as it is.
    std::pair<int, std::string> answer();
    // Whether the service closed the connection, waiting at most `seconds` for it to.
    bool closedByPeer(int seconds);

private:
    int fd_ = -1;
    std::string pending_; // read past the last answer
};

// What the service did with one raw request.
struct RawReply {
    int status = 0;      // 0: no answer
    std::string body;    // the answer's body
    bool closed = false; // the service closed the connection after it
};
RawReply rawExchange(int port, const std::string &request);

} // namespace glintara::service
