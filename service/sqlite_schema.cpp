/*
 * Moves an SQLite database to the program's schema inside a single write transaction: read
 * user_version, ask stepsFrom which steps remain, run them, commit, then log. A failure once the
 * transaction is open rolls it back.
 */
#include "service/sqlite_schema.h"

#include <optional>

#include <sqlite3.h>

#include "service/schema_steps.h"

namespace glintara::service {
namespace {

bool exec(sqlite3 *db, const std::string &sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Nothing when the read fails, so that a failure is not taken for version 0, which SQLite reports
// for a new file.
std::optional<int> userVersion(sqlite3 *db) {
    sqlite3_stmt *statement = nullptr;
    std::optional<int> version;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        version = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return version;
}

} // namespace

bool migrateSqlite(sqlite3 *db, std::string &error) {
    // IMMEDIATE: the version is read under the write lock it is then changed under.
    if (!exec(db, "BEGIN IMMEDIATE")) {
        error = std::string("cannot read the schema version: ") + sqlite3_errmsg(db);
        return false;
    }
    std::optional<int> found = userVersion(db);
    if (!found) {
        // The message is copied before ROLLBACK, since the next call on the connection may replace
        // it.
        error = std::string("cannot read the schema version: ") + sqlite3_errmsg(db);
        exec(db, "ROLLBACK");
        return false;
    }
    auto steps = stepsFrom(*found);
    if (auto *reason = std::get_if<std::string>(&steps)) {
        error = *reason;
        exec(db, "ROLLBACK");
        return false;
    }
    for (const SchemaStep &step : std::get<std::span<const SchemaStep>>(steps)) {
        if (!exec(db, step.sqlite) || !exec(db, "PRAGMA user_version = " + std::to_string(step.version))) {
            error =
                "cannot move the tables to schema version " + std::to_string(step.version) + ": " + sqlite3_errmsg(db);
            exec(db, "ROLLBACK");
            return false;
        }
    }
    if (!exec(db, "COMMIT")) {
        error = std::string("cannot commit the schema: ") + sqlite3_errmsg(db);
        exec(db, "ROLLBACK");
        return false;
    }
    for (const SchemaStep &step : std::get<std::span<const SchemaStep>>(steps)) logSchemaStep(step);
    return true;
}

} // namespace glintara::service
