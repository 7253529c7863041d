#pragma once
#include <string>

#include <libpq-fe.h>

namespace glintara::service {

// Brings the database's tables to schemaVersion() in one transaction, its version in the table
// glintara_schema, logging each step once committed. Under the advisory lock the tables are made
// under, so processes starting together migrate once: the later ones find the work done. False,
// with nothing changed and a one-line `error`, when a step fails or the database is newer than
// this program.
bool migratePg(PGconn *conn, std::string &error);

} // namespace glintara::service
