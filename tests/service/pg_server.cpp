/*
 * Runs a throwaway PostgreSQL server in a temporary folder and gives tests new databases on it.
 * The first use of PgServer::shared() runs initdb, starts the server and waits until it accepts
 * connections; later uses find it running, and freshDatabase() creates one more database there.
 * pgBackend() turns such a database into store arguments, and pgRun() opens its URI to run a
 * statement directly. Data, log and socket share the folder, so stop() ends the server before
 * removing it.
 */
#include "tests/service/pg_server.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <libpq-fe.h>

namespace glintara::service {
namespace {

namespace fs = std::filesystem;

const std::string kBin = "/usr/lib/postgresql/15/bin/";
const char *kUser = "glintara";

// PostgreSQL will not run as root; the binaries then run as `nobody`.
const passwd *serverUser() { return geteuid() == 0 ? getpwnam("nobody") : nullptr; }

// Forks `argv` as the server's user with output to `log`; with `tied`, the child is killed
// (SIGQUIT, PostgreSQL's immediate shutdown) when this thread ends.
pid_t spawn(const std::vector<std::string> &argv, const std::string &log, bool tied) {
    const passwd *user = serverUser();
    // Read before the fork: if the parent dies before the child has set its death signal,
    // getppid() no longer matches and the child exits.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    // Groups are changed first, because after setuid the process lacks the right to change them.
    if (user && (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(126);
    // Set after the user change, which clears it.
    if (tied && (prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || getppid() != parent)) _exit(125);
    std::vector<char *> args;
    for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

std::string readAll(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes bytes other than letters, digits, '-', '_' and '.' as % and two hex digits, so /tmp/x
// becomes %2Ftmp%2Fx and can stand in a URI's query. The casts keep bytes above 127 from turning
// negative.
std::string percentEncoded(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

} // namespace

PgServer::PgServer() {
    char tmpl[] = "/tmp/glintara-pg-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a temporary folder");
    dir_ = tmpl;
    if (const passwd *user = serverUser(); user && chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0) {
        throw std::runtime_error("cannot hand " + dir_ + " to " + user->pw_name);
    }
    std::string log = dir_ + "/server.log";
    pid_t init = spawn({kBin + "initdb", "-D", dir_ + "/data", "-U", kUser, "-A", "trust", "--no-sync", "-E", "UTF8",
                        "--locale=C.UTF-8"},
                       log, false);
    int status = 0;
    waitpid(init, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The log lies in the folder, so it is read before the removal. A constructor that throws
        // gets no destructor call, hence the cleanup here.
        std::string text = readAll(log);
        fs::remove_all(dir_);
        throw std::runtime_error("initdb failed:\n" + text);
    }
    // The socket goes into the folder and the empty listen_addresses turns TCP off, so no port can
    // clash with another server. -F skips fsync, as the data is thrown away.
    pid_ = spawn({kBin + "postgres", "-D", dir_ + "/data", "-k", dir_, "-c", "listen_addresses=", "-F"}, log, true);

    std::string ping = "host=" + dir_ + " user=" + kUser + " dbname=postgres";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PQping(ping.c_str()) != PQPING_OK) {
        bool exited = waitpid(pid_, &status, WNOHANG) == pid_;
        if (exited || std::chrono::steady_clock::now() > deadline) {
            // waitpid has already reaped the process, so its pid must not be signalled by stop().
            if (exited) pid_ = -1;
            std::string text = readAll(log);
            stop();
            throw std::runtime_error("PostgreSQL did not start:\n" + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

PgServer::~PgServer() { stop(); }

void PgServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGINT); // fast shutdown: open sessions are ended
        int status = 0;
        for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A reaped process no longer answers signal 0, so this reaches a server that outlasted the
        // roughly 10 seconds of waiting (200 times 50 ms).
        if (kill(pid_, 0) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
    dir_.clear();
}

PgServer &PgServer::shared() {
    // Built on first use and destroyed at normal program exit, which stops the server.
    static PgServer server;
    return server;
}

std::string PgServer::freshDatabase() {
    // The counter makes names t1, t2 and so on, unique within this server.
    std::string name = "t" + std::to_string(++databases_);
    std::string conninfo = "host=" + dir_ + " user=" + kUser + " dbname=postgres";
    PGconn *conn = PQconnectdb(conninfo.c_str());
    PGresult *result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // Copied now, because the message belongs to the connection that PQfinish frees.
    std::string error = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("CREATE DATABASE failed: " + error);
    return uri(name);
}

// Returns the first column of the first row, or an empty string when there are no rows. A failed
// statement marks the test as failed but does not throw.
std::string pgRun(const std::string &uri, const std::string &sql) {
    PGconn *conn = PQconnectdb(uri.c_str());
    PGresult *result = PQexec(conn, sql.c_str());
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) ADD_FAILURE() << sql << ": " << PQerrorMessage(conn);
    std::string first = PQntuples(result) > 0 && PQnfields(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    PQfinish(conn);
    return first;
}

namespace {

std::string pgQuery(const std::vector<std::string> &storeArgs, const std::string &sql) {
    return pgRun(databaseOf(storeArgs), sql);
}

} // namespace

Backend pgBackend() {
    return {"postgres",
            [](const fs::path &dir) {
                // Each call writes 32 new random bytes as the secret and creates another database,
                // so tests share the server but not their data.
                std::string secret(32, '\0');
                std::ifstream("/dev/urandom", std::ios::binary).read(secret.data(), secret.size());
                std::ofstream(dir / "secret", std::ios::binary) << secret;
                fs::permissions(dir / "secret", fs::perms::owner_read | fs::perms::owner_write);
                return std::vector<std::string>{"--db", PgServer::shared().freshDatabase(), "--secret-file",
                                                (dir / "secret").string()};
            },
            pgQuery, "glintara_accounts"};
}

std::string PgServer::uri(const std::string &database) const {
    return "postgresql:///" + database + "?host=" + percentEncoded(dir_) + "&user=" + kUser;
}

} // namespace glintara::service
