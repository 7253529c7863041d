/*
 * Moves a PostgreSQL database to the current schema in a single transaction. kBegin opens it,
 * takes the lock and reads the stored version; the steps that follow from that version run in
 * order, and COMMIT releases the lock. Every failure after the start rolls back, which releases it
 * too.
 */
#include "service/pg_schema.h"

#include <memory>
#include <optional>

#include "base/whole_number.h"
#include "service/schema_steps.h"

namespace glintara::service {
namespace {

struct ResultClear {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

// The lock serialises table changes between processes; its number is the one the service has
// always made its tables under.
constexpr const char *kBegin = R"sql(
SET client_min_messages = warning;
BEGIN;
SELECT pg_advisory_xact_lock(7461);
CREATE TABLE IF NOT EXISTS glintara_schema (
    one boolean PRIMARY KEY DEFAULT true CHECK (one),
    version integer NOT NULL);
SELECT coalesce((SELECT version FROM glintara_schema), 0);
)sql";

std::string firstLine(PGconn *conn) {
    std::string text = PQerrorMessage(conn);
    text = text.substr(0, text.find('\n'));
    return text.empty() ? "unknown error" : text;
}

// Expects a command's result, so a step whose last statement returns rows would count as failed.
bool ran(PGconn *conn, const std::string &sql) {
    Result result(PQexec(conn, sql.c_str()));
    return PQresultStatus(result.get()) == PGRES_COMMAND_OK;
}

// The message is copied before ROLLBACK, which would replace it on the connection.
bool fail(PGconn *conn, std::string &error, const std::string &doing) {
    error = doing + ": " + firstLine(conn);
    PQclear(PQexec(conn, "ROLLBACK"));
    return false;
}

} // namespace

bool migratePg(PGconn *conn, std::string &error) {
    // PQexec answers a string of statements with the last one's result: here the version.
    Result found(PQexec(conn, kBegin));
    // A new database also gives one row, holding 0, because of the coalesce.
    if (PQresultStatus(found.get()) != PGRES_TUPLES_OK || PQntuples(found.get()) != 1)
        return fail(conn, error, "cannot read the schema version");
    std::optional<int> stored = wholeNumber<int>(PQgetvalue(found.get(), 0, 0));
    if (!stored) return fail(conn, error, "cannot read the schema version");
    auto steps = stepsFrom(*stored);
    if (auto *reason = std::get_if<std::string>(&steps)) {
        error = *reason;
        // Not through fail(), which would add the connection's message to a reason that did not
        // come from the server.
        PQclear(PQexec(conn, "ROLLBACK"));
        return false;
    }
    for (const SchemaStep &step : std::get<std::span<const SchemaStep>>(steps)) {
        std::string version = std::to_string(step.version);
        // The version follows its step, and the conflict on `one` overwrites the single row, so
        // the table ends at the last step's number.
        if (!ran(conn, step.postgres) ||
            !ran(conn, "INSERT INTO glintara_schema (version) VALUES (" + version +
                           ") ON CONFLICT (one) DO UPDATE SET version = EXCLUDED.version")) {
            return fail(conn, error, "cannot move the tables to schema version " + version);
        }
    }
    // Reached with no steps to run as well, since the lock is held until the transaction ends.
    if (!ran(conn, "COMMIT")) return fail(conn, error, "cannot commit the schema");
    for (const SchemaStep &step : std::get<std::span<const SchemaStep>>(steps)) logSchemaStep(step);
    return true;
}

} // namespace glintara::service
