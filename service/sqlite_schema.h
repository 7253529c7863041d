#pragma once
#include <string>

struct sqlite3;

namespace glintara::service {

// Brings the file's tables to schemaVersion() in one transaction, its version in user_version,
// logging each step once committed. False, with nothing changed and a one-line `error`, when a
// step fails or the file is newer than this program.
bool migrateSqlite(sqlite3 *db, std::string &error);

} // namespace glintara::service
