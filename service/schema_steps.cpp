/*
 * Holds the ordered schema changes and works out which of them a database still needs. Each step
 * carries two SQL texts for the same change, the first in SQLite's dialect and the second in
 * PostgreSQL's. stepsFrom() takes the version a database is at and gives the remaining steps in
 * order, or an error text. Step 2 creates its table without IF NOT EXISTS, so running it again on
 * the same database fails; the stored version has to advance with the step.
 */
#include "service/schema_steps.h"

#include <cstdio>

namespace glintara::service {
namespace {

// Version 1 is the tables as the first releases made them, kept with IF NOT EXISTS: those
// releases left the version at 0, so a database at 0 may already hold them.
constexpr SchemaStep kSteps[] = {
    {1, "accounts, devices, hellos and the secret's print",
     R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    key_hash TEXT PRIMARY KEY,
    gems INTEGER NOT NULL,
    inv TEXT NOT NULL,
    seasons TEXT NOT NULL,
    daily TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS devices (
    key_hash TEXT NOT NULL,
    device TEXT NOT NULL,
    seq INTEGER NOT NULL,
    delta INTEGER NOT NULL,
    PRIMARY KEY (key_hash, device)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS hellos (
    day TEXT NOT NULL,
    game TEXT NOT NULL,
    platform TEXT NOT NULL,
    first INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (day, game, platform, first)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS secret_print (
    one INTEGER PRIMARY KEY CHECK (one = 1),
    bytes INTEGER NOT NULL,
    digest TEXT NOT NULL);
)sql",
     R"sql(
CREATE TABLE IF NOT EXISTS glintara_accounts (
    key_hash text PRIMARY KEY,
    gems bigint NOT NULL DEFAULT 0,
    inv jsonb NOT NULL DEFAULT '[]',
    seasons jsonb NOT NULL DEFAULT '{}',
    daily jsonb NOT NULL DEFAULT '{}');
CREATE TABLE IF NOT EXISTS glintara_devices (
    key_hash text NOT NULL REFERENCES glintara_accounts ON DELETE CASCADE,
    device text NOT NULL,
    seq bigint NOT NULL,
    delta bigint NOT NULL,
    PRIMARY KEY (key_hash, device));
CREATE TABLE IF NOT EXISTS glintara_hellos (
    day text NOT NULL,
    game text NOT NULL,
    platform text NOT NULL,
    first boolean NOT NULL,
    count bigint NOT NULL,
    PRIMARY KEY (day, game, platform, first));
CREATE TABLE IF NOT EXISTS glintara_secret_print (
    one boolean PRIMARY KEY DEFAULT true CHECK (one),
    bytes bigint NOT NULL,
    digest text NOT NULL);
)sql"},
    {2, "hello totals per day, platform and first start, kept for good",
     R"sql(
CREATE TABLE hello_totals (
    day TEXT NOT NULL,
    platform TEXT NOT NULL,
    first INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (day, platform, first)) WITHOUT ROWID;
)sql",
     R"sql(
CREATE TABLE glintara_hello_totals (
    day text NOT NULL,
    platform text NOT NULL,
    first boolean NOT NULL,
    count bigint NOT NULL,
    PRIMARY KEY (day, platform, first));
)sql"},
};

} // namespace

// A view of static data, valid for the life of the program.
std::span<const SchemaStep> schemaSteps() { return kSteps; }

// Reads the last entry, so new steps must be appended in ascending order.
int schemaVersion() { return kSteps[std::size(kSteps) - 1].version; }

std::variant<std::span<const SchemaStep>, std::string> stepsFrom(int found) {
    // With two steps, 0, 1 and 2 pass and 3 gives the message. Negative numbers must stop here
    // too, since subspan takes an unsigned offset.
    if (found < 0 || found > schemaVersion()) {
        return "the database has schema version " + std::to_string(found) + ", which this glintara-service (up to " +
               std::to_string(schemaVersion()) + ") does not know; run the release that wrote it";
    }
    // The version doubles as an index, which holds only while versions run 1, 2, 3 without gaps.
    // Found 0 gives both steps, 1 gives step 2 alone, and 2 gives an empty span: nothing to do.
    return schemaSteps().subspan(found);
}

void logSchemaStep(const SchemaStep &step) {
    std::fprintf(stderr, "glintara-service: database moved to schema version %d: %s\n", step.version, step.what);
}

} // namespace glintara::service
