// The numbered schema steps on real SQLite files and a real PostgreSQL server: a database made by
// the first releases' statements moves to the current version with its rows kept, and one newer
// than the program is left as it is.
#include <sqlite3.h>

#include <functional>

#include <gtest/gtest.h>

#include "service/pg_schema.h"
#include "service/schema_steps.h"
#include "service/sqlite_schema.h"
#include "tests/service/pg_server.h"

namespace glintara::service {
namespace {

namespace fs = std::filesystem;

// The tables exactly as the releases before schema versions made them (user_version left at 0).
const char *const kSqliteVersion1 = R"sql(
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
INSERT INTO accounts VALUES ('k1', 700, '["fx-snow"]', '{}', '{}');
INSERT INTO devices VALUES ('k1', 'aaaaaaaaaaaa', 3, 40);
INSERT INTO hellos VALUES ('2026-12-01', 'glintara', 'web', 1, 9);
INSERT INTO secret_print VALUES (1, 32, 'abcd');
)sql";

// The account goes in before its device because glintara_devices refers to it by foreign key.
// There is no glintara_schema table here, so the migration has to recognise these tables without a
// stored version.
const char *const kPgVersion1 = R"sql(
SET client_min_messages = warning;
BEGIN;
SELECT pg_advisory_xact_lock(7461);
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
COMMIT;
INSERT INTO glintara_accounts VALUES ('k1', 700, '["fx-snow"]', '{}', '{}');
INSERT INTO glintara_devices VALUES ('k1', 'aaaaaaaaaaaa', 3, 40);
INSERT INTO glintara_hellos VALUES ('2026-12-01', 'glintara', 'web', true, 9);
INSERT INTO glintara_secret_print VALUES (true, 32, 'abcd');
)sql";

// The first value the statements give, "" for none; every statement must succeed.
std::string sqliteRun(const std::string &file, const std::string &sql) {
    sqlite3 *db = nullptr;
    std::string first;
    char *message = nullptr;
    sqlite3_open(file.c_str(), &db);
    // SQLite calls this once per row, and returning 0 lets the statements go on. A NULL column
    // arrives as a null pointer, which must not be assigned to a string. Later rows are ignored
    // once a text is kept.
    auto keepFirst = [](void *into, int columns, char **values, char **) {
        auto *text = static_cast<std::string *>(into);
        if (text->empty() && columns > 0 && values[0]) *text = values[0];
        return 0;
    };
    if (sqlite3_exec(db, sql.c_str(), keepFirst, &first, &message) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << message;
    // The message is allocated by SQLite and must be freed by it; after success it is null, which
    // sqlite3_free accepts.
    sqlite3_free(message);
    sqlite3_close(db);
    return first;
}

// Migrates over a connection of its own that is closed before returning, so what the tests read
// afterwards through sqliteRun comes from the file and not from the state of this connection.
bool sqliteMigrate(const std::string &file, std::string &error) {
    sqlite3 *db = nullptr;
    sqlite3_open(file.c_str(), &db);
    bool done = migrateSqlite(db, error);
    sqlite3_close(db);
    return done;
}

// The PostgreSQL twin of sqliteMigrate, with the same signature so that both fit Engine::migrate.
// The connection is closed whether or not the migration succeeds.
bool pgMigrate(const std::string &uri, std::string &error) {
    PGconn *conn = PQconnectdb(uri.c_str());
    bool done = migratePg(conn, error);
    PQfinish(conn);
    return done;
}

struct Engine {
    std::string name;
    std::function<std::string(const fs::path &dir)> freshDatabase;
    std::function<std::string(const std::string &db, const std::string &sql)> run;
    std::function<bool(const std::string &db, std::string &error)> migrate;
    const char *version1; // the first releases' tables with a row in each
    std::string readVersion, setVersion, totals, accounts, devices, hellos;
};
// GoogleTest finds this by the namespace of Engine and uses it to print the parameter, which it
// would otherwise show as raw bytes.
void PrintTo(const Engine &engine, std::ostream *out) { *out << engine.name; }

// freshDatabase only names a path; the file comes into being when sqlite3_open first opens it and
// something is written.
Engine sqliteEngine() {
    return {"sqlite",
            [](const fs::path &dir) { return (dir / "service.db").string(); },
            sqliteRun,
            sqliteMigrate,
            kSqliteVersion1,
            "PRAGMA user_version",
            "PRAGMA user_version = ",
            "hello_totals",
            "accounts",
            "devices",
            "hellos"};
}

Engine pgEngine() {
    return {"postgres",
            [](const fs::path &) { return PgServer::shared().freshDatabase(); },
            pgRun,
            pgMigrate,
            kPgVersion1,
            "SELECT version FROM glintara_schema",
            "UPDATE glintara_schema SET version = ",
            "glintara_hello_totals",
            "glintara_accounts",
            "glintara_devices",
            "glintara_hellos"};
}

// Runs each TEST_P once per engine, on a database made new in SetUp. If the folder cannot be made,
// the fatal assertion there keeps the test body from running.
class SchemaMigration : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glintara-schema-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        db = GetParam().freshDatabase(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        // A failed test keeps its folder, so the SQLite file can be looked at afterwards. For
        // PostgreSQL the folder is empty, as the data lives with the shared server.
        if (!HasFailure()) fs::remove_all(dir, ignored);
    }
    std::string run(const std::string &sql) { return GetParam().run(db, sql); }
    bool migrate(std::string &error) { return GetParam().migrate(db, error); }
    // Every row the first releases could hold, as one text.
    std::string rows() {
        // Each inner SELECT has to give exactly one row: none makes its value NULL, and || with
        // NULL turns the whole text NULL, which run() returns as "". Several rows would be an
        // error in PostgreSQL.
        const Engine &e = GetParam();
        return run("SELECT (SELECT key_hash || ' ' || gems || ' ' || inv FROM " + e.accounts + ") || ' / ' || " +
                   "(SELECT device || ' ' || seq || ' ' || delta FROM " + e.devices + ") || ' / ' || " +
                   "(SELECT day || ' ' || game || ' ' || platform || ' ' || count FROM " + e.hellos + ")");
    }

    fs::path dir;
    std::string db;
};

TEST_P(SchemaMigration, TheFirstReleasesTablesMoveToTheCurrentVersionWithTheirRows) {
    run(GetParam().version1);
    const std::string before = rows();
    // Makes sure the old rows are really there; otherwise the comparisons with `before` below
    // could pass on two empty texts.
    ASSERT_EQ(before, "k1 700 [\"fx-snow\"] / aaaaaaaaaaaa 3 40 / 2026-12-01 glintara web 9");

    std::string error;
    ASSERT_TRUE(migrate(error)) << error;
    EXPECT_EQ(run(GetParam().readVersion), std::to_string(schemaVersion()));
    // "0" shows that the new table exists and that the old hello was not moved into it; a missing
    // table would make run() fail instead.
    EXPECT_EQ(run("SELECT count(*) FROM " + GetParam().totals), "0");
    EXPECT_EQ(rows(), before);

    // A second start finds nothing to do.
    ASSERT_TRUE(migrate(error)) << error;
    EXPECT_EQ(run(GetParam().readVersion), std::to_string(schemaVersion()));
    EXPECT_EQ(rows(), before);
}

TEST_P(SchemaMigration, AnEmptyDatabaseGetsEveryTable) {
    std::string error;
    ASSERT_TRUE(migrate(error)) << error;
    EXPECT_EQ(run(GetParam().readVersion), std::to_string(schemaVersion()));
    for (const std::string &table : {GetParam().accounts, GetParam().devices, GetParam().hellos, GetParam().totals})
        EXPECT_EQ(run("SELECT count(*) FROM " + table), "0") << table;
}

// A newer release may have changed what the tables mean; this program must not write to them.
TEST_P(SchemaMigration, ADatabaseNewerThanTheProgramIsRefusedAndLeftAsItIs) {
    run(GetParam().version1);
    std::string error;
    // The migration comes first because the PostgreSQL version is kept in a table that the first
    // releases' statements do not make, and the UPDATE below needs its row.
    ASSERT_TRUE(migrate(error)) << error;
    const std::string newer = std::to_string(schemaVersion() + 1);
    run(GetParam().setVersion + newer);
    run("DROP TABLE " + GetParam().totals); // as a newer step might have
    const std::string before = rows();

    // The refusal must come from the version number alone, before any step tries to put the
    // dropped table back. The version and rows are then read again to show that nothing was
    // written.
    EXPECT_FALSE(migrate(error));
    EXPECT_EQ(error, "the database has schema version " + newer + ", which this glintara-service (up to " +
                         std::to_string(schemaVersion()) + ") does not know; run the release that wrote it");
    EXPECT_EQ(run(GetParam().readVersion), newer);
    EXPECT_EQ(rows(), before);
    // `before` was not checked against a known text in this test, so this count shows that the
    // account is still there.
    EXPECT_EQ(run("SELECT count(*) FROM " + GetParam().accounts), "1");
}

// The lambda gives the engine's name as the end of each test name, such as .../sqlite; GoogleTest
// takes letters, digits and underscores there. The PostgreSQL server starts when SetUp asks for a
// database, not when the tests are registered.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaMigration, ::testing::Values(sqliteEngine(), pgEngine()),
                         [](const ::testing::TestParamInfo<Engine> &info) { return info.param.name; });

// A step that fails leaves the database at the version it had, its earlier steps undone too.
TEST(SchemaMigrationSqlite, AFailingStepUndoesTheWholeMigration) {
    std::string pattern = (fs::temp_directory_path() / "glintara-schema-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string file = (fs::path(pattern) / "service.db").string();
    // A table in the way of step 2, on a database that still needs step 1's tables.
    sqliteRun(file, "CREATE TABLE hello_totals (x INTEGER)");
    std::string error;
    EXPECT_FALSE(sqliteMigrate(file, error));
    EXPECT_EQ(error, "cannot move the tables to schema version 2: table hello_totals already exists");
    EXPECT_EQ(sqliteRun(file, "PRAGMA user_version"), "0");
    // Step 1's `accounts` table must be gone again, which holds if the steps and the version
    // change share one transaction.
    EXPECT_EQ(sqliteRun(file, "SELECT count(*) FROM sqlite_master WHERE name = 'accounts'"), "0");
    fs::remove_all(pattern);
}

} // namespace
} // namespace glintara::service
