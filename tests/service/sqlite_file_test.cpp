// The SQLite file under the real program: a second process on it, a file that leaves its path
// while the service runs, and a file or folder it cannot write.
#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/service/service_fixture.h"
#include "tests/support/process_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

json syncBody(std::int64_t delta, std::int64_t seq) {
    return {
        {"game", "glintara"},        {"delta", delta},          {"seq", seq},    {"inv", json::array()},
        {"seasons", json::object()}, {"daily", json::object()}, {"join", false}, {"player", "nk_0123456789abcdefghjk"},
        {"device", "aaaaaaaaaaaa"}};
}

int syncStatus(const ServiceProcess &service, std::int64_t delta, std::int64_t seq) {
    httplib::Result res = service.client().Post("/api/sync", syncBody(delta, seq).dump(), "application/json");
    return res ? res->status : 0;
}

std::string readText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t count(const std::string &text, const std::string &part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

class SqliteFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glintara-sqlite-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        db = dir / "service.db";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, ignored);
        if (!HasFailure()) fs::remove_all(dir, ignored);
    }

    std::vector<std::string> args() const { return {"--db", db.string()}; }
    std::unique_ptr<ServiceProcess> start() {
        auto service = std::make_unique<ServiceProcess>(args(), log());
        EXPECT_TRUE(service->running());
        return service;
    }
    // A start that should be refused, bounded: a program that starts anyway never ends by itself.
    // `prefix` runs it as another user.
    ProcessResult startRefused(std::vector<std::string> prefix = {}) {
        std::vector<std::string> argv = {serviceProgram(), "--host", "127.0.0.1", "--port", "0", "--db", db.string()};
        argv.insert(argv.begin(), prefix.begin(), prefix.end());
        return runProcess(argv, {}, 10);
    }
    fs::path log() const { return dir / "service.log"; }

    fs::path dir, db;
};

TEST_F(SqliteFileTest, ASecondProcessIsRefusedAndAKilledOnesLockDoesNotHoldBackTheRestart) {
    auto first = start();
    ASSERT_EQ(syncStatus(*first, 40, 1), 200);
    ProcessResult second = startRefused();
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, "glintara-service: " + db.string() + " is in use by another glintara-service\n");
    EXPECT_EQ(syncStatus(*first, 2, 2), 200);

    first->kill();
    auto restarted = start();
    EXPECT_EQ(syncStatus(*restarted, 0, 3), 200);
}

struct Departure {
    const char *name;
    std::function<void(const fs::path &db)> apply;
};

// Whatever is at the path after a restart is what the service finds then; a sync acknowledged on a
// file that is no longer there would be gone, so none is, and standard error says why, once.
TEST_F(SqliteFileTest, AFileThatLeavesItsPathWhileRunningGetsNoSyncAcknowledged) {
    const Departure departures[] = {
        {"deleted", [](const fs::path &db) { fs::remove(db); }},
        {"replaced",
         [](const fs::path &db) {
             std::ofstream(db.string() + ".new") << "";
             fs::rename(db.string() + ".new", db);
         }},
        {"its log deleted", [](const fs::path &db) { fs::remove(db.string() + "-wal"); }},
    };
    const std::string line = "glintara-service: " + db.string() +
                             " was deleted or replaced while the service ran; syncs are refused until a restart\n";
    for (const Departure &departure : departures) {
        SCOPED_TRACE(departure.name);
        fs::remove(log());
        auto service = start();
        ASSERT_EQ(syncStatus(*service, 10, 1), 200);
        departure.apply(db);
        int acknowledged = 0, unavailable = 0;
        for (int seq = 2; seq < 22; ++seq) {
            int status = syncStatus(*service, 1, seq);
            acknowledged += status == 200;
            unavailable += status == 503;
        }
        EXPECT_EQ(acknowledged, 0);
        EXPECT_EQ(unavailable, 20);
        service.reset();
        EXPECT_EQ(count(readText(log()), line), 1u);

        service = start();
        EXPECT_EQ(syncStatus(*service, 0, 30), 200);
        service.reset();
        for (const char *suffix : {"", "-wal", "-shm", ".secret"}) fs::remove(db.string() + suffix);
    }
}

// A service that cannot write its file would start and fail every sync.
TEST_F(SqliteFileTest, AFileOrFolderItCannotWriteIsRefusedAtStart) {
    start().reset();
    // Root writes anything: the refused starts run as nobody, who then owns the folder.
    std::vector<std::string> asUser;
    if (geteuid() == 0) {
        const passwd *nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const fs::path &path : {dir, db, fs::path(db.string() + ".secret")})
            ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << path;
        asUser = {"runuser", "-u", "nobody", "--"};
    }
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms open =
        readOnly | fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

    fs::permissions(dir, open);
    fs::permissions(db, readOnly);
    ProcessResult file = startRefused(asUser);
    EXPECT_EQ(file.status, 2);
    EXPECT_EQ(file.err, "glintara-service: cannot write to " + db.string() + ": Permission denied\n");

    fs::permissions(db, readOnly | fs::perms::owner_write);
    fs::permissions(dir, open & ~fs::perms::owner_write);
    ProcessResult folder = startRefused(asUser);
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "glintara-service: cannot write in the folder of " + db.string() + ": Permission denied\n");
}

} // namespace
} // namespace glintara::service
