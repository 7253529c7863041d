// The schema version at the real program's start: a store left by the releases before versions
// is moved on with its accounts and says so once, a newer one is refused in one line with exit 2,
// and service processes starting together on one PostgreSQL database migrate it once.
#include <unistd.h>

#include <fstream>
#include <future>
#include <iterator>
#include <sstream>

#include "meta/json_text.h"
#include "service/schema_steps.h"
#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"
#include "tests/support/process_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// One fixed player and device with empty holdings, so that two requests in a test differ only in
// delta and seq. As the device stays the same, seq has to rise from one new request to the next:
// 500 at seq 1 and then 25 at seq 2 make 525.
json syncBody(std::int64_t delta, std::int64_t seq) {
    return {
        {"game", "glintara"},        {"delta", delta},          {"seq", seq},    {"inv", json::array()},
        {"seasons", json::object()}, {"daily", json::object()}, {"join", false}, {"player", "nk_0123456789abcdefghjk"},
        {"device", "aaaaaaaaaaaa"}};
}

// No reply, a status other than 200 and a body without whole-number gems all become -1, so a
// single comparison with the expected balance covers them. The object test comes first, as looking
// up a key in a JSON array or number throws.
std::int64_t gemsOf(const httplib::Result &res) {
    if (!res || res->status != 200) return -1;
    json answer = nimbra::parseJsonText(res->body);
    return answer.is_object() && answer["gems"].is_number_integer() ? answer["gems"].get<std::int64_t>() : -1;
}

std::string readText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t countOf(const std::string &text, const std::string &part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// The part of the log line that stays the same whatever the step did; how often it occurs in a log
// is how often the step was reported.
const std::string kStep2 = "glintara-service: database moved to schema version 2: ";

// What differs between the stores when their schema is changed by hand; SetUp picks the entry
// whose name is the backend's.
struct Layout {
    std::string backend;
    std::string toVersion1; // undoes what version 2 added, as a store of the releases before versions
    // Ends where the number belongs: the test appends the version to it.
    std::string setVersion;
};
// SQLite keeps a number for the application's use in the database file, user_version, which is 0
// where nobody set it, so going back means setting 0. PostgreSQL has no such number and the
// version is in a table, which has to go altogether.
const Layout kLayouts[] = {
    {"sqlite", "DROP TABLE hello_totals; PRAGMA user_version = 0", "PRAGMA user_version = "},
    {"postgres", "DROP TABLE glintara_hello_totals; DROP TABLE glintara_schema",
     "UPDATE glintara_schema SET version = "},
};

// Runs its tests once per backend. The store arguments are made once in SetUp and used for the
// starts as well as for the SQL, so both reach the same store.
class SchemaStart : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glintara-schema-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's, so it needs the string's own buffer,
        // and only afterwards is the pattern a usable path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        args = GetParam().storeArgs(dir);
        for (const Layout &layout : kLayouts)
            if (layout.backend == GetParam().name) this->layout = layout;
    }
    void TearDown() override {
        std::error_code ignored;
        // A failed test leaves its folder, with the logs, for a look. The error_code form keeps a
        // removal that fails from throwing out of the teardown.
        if (!HasFailure()) fs::remove_all(dir, ignored);
    }
    // SQLite's query runs one statement at a time.
    void run(const std::string &statements) {
        // Cuts at each semicolon, one inside a quoted text included, so the statements given here
        // must not contain such a text.
        std::istringstream each(statements);
        for (std::string sql; std::getline(each, sql, ';');) GetParam().query(args, sql);
    }

    fs::path dir;
    std::vector<std::string> args;
    Layout layout;
};

TEST_P(SchemaStart, AStoreOfTheReleasesBeforeVersionsIsMovedOnOnceWithItsAccounts) {
    {
        // The block ends the process: its destructor waits for the exit, so the service has left
        // the store before the tables are dropped.
        ServiceProcess service(args, dir / "first.log");
        EXPECT_EQ(gemsOf(service.client().Post("/api/sync", syncBody(500, 1).dump(), "application/json")), 500);
    }
    run(layout.toVersion1);
    {
        ServiceProcess service(args, dir / "upgrade.log");
        ASSERT_TRUE(service.running());
        // 525 is 500 + 25: the account from before the move is still found and still holds its
        // gems. Had the move lost it, the answer would be 25.
        EXPECT_EQ(gemsOf(service.client().Post("/api/sync", syncBody(25, 2).dump(), "application/json")), 525);
    }
    // Logs are opened for appending, so each start has a file of its own here and the count speaks
    // for one start only.
    EXPECT_EQ(countOf(readText(dir / "upgrade.log"), kStep2), 1u) << readText(dir / "upgrade.log");
    {
        ServiceProcess service(args, dir / "again.log");
        ASSERT_TRUE(service.running());
    }
    EXPECT_EQ(countOf(readText(dir / "again.log"), "schema version"), 0u);
}

TEST_P(SchemaStart, AStoreOfANewerReleaseIsRefusedInOneLine) {
    { ServiceProcess service(args, dir / "first.log"); }
    // Taken from the program's own steps rather than written as a number, so the test still holds
    // when a version is added.
    const std::string newer = std::to_string(schemaVersion() + 1);
    run(layout.setVersion + newer);
    // Not a ServiceProcess, as that one reports a test failure when no address is printed, which
    // is just what should happen here.
    std::vector<std::string> argv = {serviceProgram(), "--host", "127.0.0.1", "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult refused = runProcess(argv, {}, 10);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "glintara-service: the database has schema version " + newer +
                               ", which this glintara-service (up to " + std::to_string(schemaVersion()) +
                               ") does not know; run the release that wrote it\n");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SchemaStart, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, SchemaStart, ::testing::Values(pgBackend()), backendName);

// Without the lock, each process would run the steps (and all but one fail on the tables the
// first made); with it, one migrates and the others find version 2.
TEST(SchemaStartPostgres, ProcessesStartingTogetherMigrateOnce) {
    std::string pattern = (fs::temp_directory_path() / "glintara-schema-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const Backend backend = pgBackend();
    const std::vector<std::string> args = backend.storeArgs(dir);
    { ServiceProcess service(args, dir / "first.log"); }
    // Done while no service runs, so the four processes below all meet a store without a version.
    backend.query(args, "DROP TABLE glintara_hello_totals; DROP TABLE glintara_schema");

    constexpr int kProcesses = 4;
    std::vector<std::future<std::unique_ptr<ServiceProcess>>> starting;
    for (int i = 0; i < kProcesses; ++i) {
        // The constructor waits until its process has printed an address, so without a thread for
        // each the starts would follow one another and not compete. The number is captured by copy
        // because the loop goes on changing it.
        starting.push_back(std::async(std::launch::async, [&, i] {
            return std::make_unique<ServiceProcess>(args, dir / ("start" + std::to_string(i) + ".log"));
        }));
    }
    std::string logs;
    for (int i = 0; i < kProcesses; ++i) {
        std::unique_ptr<ServiceProcess> service = starting[i].get();
        EXPECT_TRUE(service->running());
        // The log is read only after the process has ended, when nothing more can be added to it.
        EXPECT_EQ(service->stop(), 0);
        logs += readText(dir / ("start" + std::to_string(i) + ".log"));
    }
    // Any of the four may be the one that migrates, so the line is counted over all the logs
    // together.
    EXPECT_EQ(countOf(logs, kStep2), 1u) << logs;
    EXPECT_EQ(backend.query(args, "SELECT version FROM glintara_schema"), std::to_string(schemaVersion()));
    fs::remove_all(dir);
}

} // namespace
} // namespace glintara::service
