// A real PostgreSQL 15 server for the service's tests, in a temporary folder.
#pragma once

#include <string>
#include <sys/types.h>

#include "tests/service/service_fixture.h"

namespace glintara::service {

// Debian's initdb and postgres, run as `nobody` when the tests run as root (the server refuses
// root), listening only on a unix socket inside the folder, without fsync (the tests kill the
// service, never the database). The server is stopped and the folder removed by the destructor;
// should the test program die first, the server gets SIGQUIT from the kernel.
class PgServer {
public:
    PgServer(); // throws std::runtime_error with the server's log when it does not start
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // One server per test program, started on first use.
    static PgServer &shared();

    // A new empty database on this server, as the postgresql:// address the service takes.
    std::string freshDatabase();
    std::string uri(const std::string &database) const;

private:
    void stop();

    std::string dir_;
    pid_t pid_ = -1;
    int databases_ = 0;
};

// The service on a fresh database of the shared server, with a secret file in the test's folder,
// for the tests parameterised by backend.
Backend pgBackend();
// Runs one SQL statement on the database at `uri`; the first column of its first row, or "".
std::string pgRun(const std::string &uri, const std::string &sql);

} // namespace glintara::service
