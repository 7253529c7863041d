// glintara-serve: serves a folder over HTTP on 127.0.0.1 with the host's
// security policy, so the page runs in a browser as it does in the host.
// Usage: glintara-serve <folder> [port]   (port 0 or none: any free port)
// Prints the page's address once it is listening.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "base/page_policy.h"
#include "base/content_type.h"

namespace fs = std::filesystem;

namespace {

// The desktop host's policy; the web build reaches the game service on its own origin.
const std::string kPolicy = glintara::contentSecurityPolicy({});

// The file a request path names inside `root`, or empty when it names none.
// Paths with ".." segments or anything outside the folder are refused.
fs::path resolve(const fs::path &root, std::string_view target) {
    // Drops the query and fragment: "/app.js?v=2" becomes "/app.js". With neither present,
    // find_first_of gives npos and the whole target is kept.
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path[0] != '/') return {};
    // Normalizing folds inner steps, so "a/../b" becomes "b"; a ".." that survives would climb
    // above the root and is refused below.
    fs::path rel = fs::path(std::string(path.substr(1))).lexically_normal();
    for (const auto &part : rel)
        if (part == "..") return {};
    // A target such as "//etc/x" leaves an absolute rel, and joining then discards root; the
    // prefix check at the end turns that away.
    fs::path full = root / rel;
    std::error_code ec;
    // "/" gives an empty rel, so the folder itself is asked for and its index.html is served.
    if (fs::is_directory(full, ec)) full /= "index.html";
    if (!fs::is_regular_file(full, ec)) return {};
    // Resolves symbolic links, so a link inside the folder that points out of it fails the prefix
    // check.
    fs::path real = fs::weakly_canonical(full, ec);
    // The trailing slash makes the match end at a folder boundary: with root /srv/site, a file in
    // /srv/site2 does not match.
    std::string base = root.string() + "/";
    if (ec || real.string().compare(0, base.size(), base) != 0) return {};
    return real;
}

// Sends one whole response. For HEAD the body is left out, but Content-Length still gives the size
// a GET would return.
void reply(int fd, int status, std::string_view reason, std::string_view type, const std::string &body, bool head) {
    std::ostringstream out;
    out << "HTTP/1.1 " << status << " " << reason << "\r\n"
        << "Content-Type: " << type << "\r\n"
        << "Content-Length: " << body.size() << "\r\n"
        << "Cache-Control: no-store\r\n"
        << "X-Content-Type-Options: nosniff\r\n";
    if (type == "text/html") out << "Content-Security-Policy: " << kPolicy << "\r\n";
    out << "Connection: close\r\n\r\n";
    std::string text = out.str();
    if (!head) text += body;
    // send() may take only part of the text, so the loop goes on from what was accepted.
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that would
    // end the server.
    for (size_t sent = 0; sent < text.size();) {
        ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Answers one request and closes the connection; it owns fd from the moment its thread starts.
void handle(int fd, const fs::path &root) {
    // Five seconds for each recv(), not for the whole request, so a silent client cannot hold the
    // thread forever.
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string request;
    char buf[4096];
    // Reads up to the blank line that ends the headers. The size is tested before each read, so
    // the request can pass 65536 by less than one buffer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    // Only the request line is used: "GET /app.js HTTP/1.1" yields the method and the target. An
    // empty request leaves the method empty and gets the 405.
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, target;
    line >> method >> target;
    bool head = method == "HEAD";
    if (method != "GET" && !head) {
        reply(fd, 405, "Method Not Allowed", "text/plain", "method not allowed\n", false);
    } else if (fs::path file = resolve(root, target); file.empty()) {
        reply(fd, 404, "Not Found", "text/plain", "not found\n", head);
    } else {
        std::ifstream in(file, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        reply(fd, 200, "OK", glintara::contentType(file.string(), body), body, head);
    }
    close(fd);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: glintara-serve <folder> [port]\n");
        return 2;
    }
    std::error_code ec;
    // The canonical form is absolute and free of links, which resolve() relies on when it compares
    // path prefixes.
    fs::path root = fs::canonical(argv[1], ec);
    if (ec || !fs::is_directory(root)) {
        std::fprintf(stderr, "glintara-serve: no folder %s\n", argv[1]);
        return 2;
    }
    // atoi gives 0 for text that is not a number, which asks for any free port.
    int port = argc > 2 ? std::atoi(argv[2]) : 0;

    int server = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    // Lets a restarted server take the same port while old connections are still in TIME_WAIT.
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    // getsockname() writes the port really bound into addr, which is how the printed address is
    // right when port 0 was asked for.
    if (bind(server, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(server, 64) != 0 ||
        getsockname(server, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        std::perror("glintara-serve");
        return 1;
    }
    std::printf("http://127.0.0.1:%d/\n", ntohs(addr.sin_port));
    // Output to a pipe is buffered and the loop below never ends, so without the flush a waiting
    // script would not see the address.
    std::fflush(stdout);
    for (;;) {
        int fd = accept(server, nullptr, nullptr);
        if (fd < 0) continue;
        // The thread gets its own copy of root and runs detached, so a slow client does not hold
        // up the next accept.
        std::thread(handle, fd, root).detach();
    }
}
