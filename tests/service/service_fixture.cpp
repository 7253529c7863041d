/*
 * Runs the built service as a child process and speaks to it through an HTTP client or bare
 * sockets. The child is started on port 0, so the system picks a free port, and the constructor
 * learns it from the line the child prints; a port of 0 then means that nothing runs. A test
 * fixture keeps the store arguments apart from the process, so the service can be stopped and
 * started again on the same store. The socket helpers send bytes as they are and keep what was
 * read beyond one answer for the next call.
 */
#include "tests/service/service_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

namespace glintara::service {

namespace fs = std::filesystem;

std::string databaseOf(const std::vector<std::string> &storeArgs) {
    auto db = std::find(storeArgs.begin(), storeArgs.end(), "--db");
    return db != storeArgs.end() && db + 1 != storeArgs.end() ? db[1] : std::string();
}

std::string backendName(const ::testing::TestParamInfo<Backend> &info) { return info.param.name; }

std::string serviceProgram() { return GLINTARA_SERVICE_PROGRAM; }

namespace {

// The port from the first line on stdout ("glintara-service listening on http://host:port/").
int readPort(int fd) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits in slices of 200 ms, because a bare read would block on a silent child and the 20
    // second limit would never be looked at.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, 200) <= 0) continue;
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        // End of file means that the child has closed its output, usually by exiting, so there is
        // no point in waiting out the deadline.
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    std::smatch match;
    static const std::regex address(R"(listening on https?://[^:]+:(\d+)/)");
    return std::regex_search(line, match, address) ? std::stoi(match[1]) : 0;
}

} // namespace

ServiceProcess::ServiceProcess(const std::vector<std::string> &args, const fs::path &logFile) {
    // Everything the child needs is made before fork: only async-signal-safe calls after it.
    std::vector<std::string> all = {serviceProgram(), "--host", "127.0.0.1", "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // These point into the strings of the list above, which must therefore stay alive and
    // unchanged until execv.
    for (std::string &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Appending lets several starts of one test share a log. The descriptor itself closes at
    // execv; the child goes on with its copy as standard error.
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int out[2];
    if (log < 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // A copy made by dup2 does not inherit close-on-exec, so descriptors 1 and 2 survive execv
        // while the originals close.
        dup2(out[1], 1);
        dup2(log, 2);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves out the exit handlers and buffered output
        // that the child has copied from the test program.
        _exit(127);
    }
    close(log);
    // While the parent held this end too, the pipe would never report end of file, and a child
    // that died early would cost the full wait.
    close(out[1]);
    port_ = readPort(out[0]);
    close(out[0]);
    if (port_ == 0) ADD_FAILURE() << "glintara-service did not start; see " << logFile;
}

ServiceProcess::~ServiceProcess() { stop(); }

// Each call makes a client of its own, with no connection carried over from an earlier request.
httplib::Client ServiceProcess::client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(std::chrono::seconds(20));
    return client;
}

void ServiceProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // Waiting collects the child and makes sure that it is gone from the store when this returns.
    // Clearing the pid then keeps the destructor from signalling a number the system may have
    // given to another process.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    port_ = 0;
}

int ServiceProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    port_ = 0;
    // -1 stands for a child ended by a signal and, above, for one that was not running, so a test
    // expecting 0 sees a crash during shutdown as well.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServiceTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "glintara-service-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    storeArgs_ = GetParam().storeArgs(dir);
}

void ServiceTest::TearDown() {
    // The service must have left the store before its folder is removed.
    service.reset();
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir, ignored);
}

void ServiceTest::start(const std::vector<std::string> &extra) {
    // Stops the old process first. Assigning the new one directly would start it while the old one
    // still had the store open.
    service.reset();
    // Remembered for restart, which passes this very member back in; assigning a vector to itself
    // leaves it as it was.
    extra_ = extra;
    std::vector<std::string> args = storeArgs_;
    args.insert(args.end(), extra.begin(), extra.end());
    service = std::make_unique<ServiceProcess>(args, dir / "service.log");
    ASSERT_TRUE(service->running());
}

httplib::Result ServiceTest::postJson(const std::string &path, const nlohmann::json &body) {
    return post(path, body.dump(), "application/json");
}

httplib::Result ServiceTest::post(const std::string &path, const std::string &body, const std::string &type) {
    return service->client().Post(path, body, type);
}

httplib::Result ServiceTest::get(const std::string &path, const httplib::Headers &headers) {
    return service->client().Get(path, headers);
}

int rawStatus(int port, const std::string &request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return 0;
    }
    // MSG_NOSIGNAL turns a connection the service has already closed into an error return; without
    // it SIGPIPE would end the test program.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[1024];
    pollfd wait{fd, POLLIN, 0};
    // Stops at the end of the first line, as only the status is wanted; the rest of the answer is
    // dropped with the socket.
    while (answer.find("\r\n") == std::string::npos && poll(&wait, 1, 5000) > 0) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    std::smatch match;
    static const std::regex status(R"(^HTTP/1\.[01] (\d{3}))");
    return std::regex_search(answer, match, status) ? std::stoi(match[1]) : 0;
}

RawSocket::RawSocket(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Without a limit, sending a large request to a service that has stopped reading would block
    // for good; with it the send fails after 5 seconds.
    timeval wait{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawSocket::~RawSocket() {
    if (fd_ >= 0) close(fd_);
}

// The system may take only part of the bytes at a time, so it goes on from where the last call
// ended. False means that not everything was handed over.
bool RawSocket::send(const std::string &bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

std::pair<int, std::string> RawSocket::answer() {
    // The head, then as many body bytes as its Content-Length says.
    std::smatch match;
    static const std::regex status(R"(^HTTP/1\.[01] (\d{3}))");
    static const std::regex length(R"(\r\n[Cc]ontent-[Ll]ength: *(\d+)\r\n)");
    std::size_t headEnd = std::string::npos, want = 0;
    char buf[4096];
    for (;;) {
        if (headEnd == std::string::npos && (headEnd = pending_.find("\r\n\r\n")) != std::string::npos) {
            // Two characters more than the position found, to keep the line end of the last
            // header: the pattern for the length needs it when Content-Length comes last.
            std::string head = pending_.substr(0, headEnd + 2);
            // The whole answer's size counted from the start of the buffer. With the blank line
            // found at 100 and a Content-Length of 12 it is 100 + 4 + 12 = 116; without that
            // header the body counts as empty.
            want = headEnd + 4 + (std::regex_search(head, match, length) ? std::stoul(match[1]) : 0);
        }
        if (headEnd != std::string::npos && pending_.size() >= want) break;
        pollfd wait{fd_, POLLIN, 0};
        if (poll(&wait, 1, 20'000) <= 0) break;
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) break;
        pending_.append(buf, static_cast<size_t>(n));
    }
    // An answer cut short by a timeout or a closed connection counts as none; its bytes stay in
    // the buffer.
    if (headEnd == std::string::npos || pending_.size() < want) return {0, {}};
    std::string whole = pending_.substr(0, want);
    // What lies beyond this answer belongs to the next one, as when two requests were sent
    // together, and the next call looks there before it reads.
    pending_.erase(0, want);
    int code = std::regex_search(whole, match, status) ? std::stoi(match[1]) : 0;
    return {code, whole.substr(headEnd + 4)};
}

bool RawSocket::closedByPeer(int seconds) {
    char buf[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        pollfd wait{fd_, POLLIN, 0};
        // In a do-while loop, continue goes to the condition, so the deadline is checked after
        // each quiet 100 ms.
        if (poll(&wait, 1, 100) <= 0) continue;
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        // An orderly close gives 0 and a reset gives an error; both count as closed. Bytes that
        // still arrive are read and dropped, as the close can only be seen behind them.
        if (n <= 0) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

RawReply rawExchange(int port, const std::string &request) {
    RawSocket socket(port);
    RawReply reply;
    if (!socket.connected()) return reply;
    socket.send(request);
    std::tie(reply.status, reply.body) = socket.answer();
    // Asked after the answer has been taken, as this call throws away what it reads. If the
    // service keeps the connection open, it costs the full 10 seconds.
    reply.closed = socket.closedByPeer(10);
    return reply;
}

} // namespace glintara::service
