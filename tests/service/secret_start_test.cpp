// The real program started on a store whose accounts were made with one secret, then given a
// secret file that is missing or another: it must refuse, not read every key as a new account.
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "meta/json_text.h"
#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"
#include "tests/support/process_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const char *const kKey = "nk_0123456789abcdefghjk";

// The player is the same in all these requests, so a different balance for it means that the key
// led to another account.
json syncBody(std::int64_t delta, std::int64_t seq, bool join = false) {
    return {{"game", "glintara"},        {"delta", delta},          {"seq", seq},   {"inv", json::array()},
            {"seasons", json::object()}, {"daily", json::object()}, {"join", join}, {"player", kKey},
            {"device", "aaaaaaaaaaaa"}};
}

// A failed request gives -1, which no balance can be mistaken for, as the tests here expect 0 or
// more.
std::int64_t gemsOf(const httplib::Result &res) {
    if (!res || res->status != 200) return -1;
    json answer = nimbra::parseJsonText(res->body);
    return answer.is_object() && answer["gems"].is_number_integer() ? answer["gems"].get<std::int64_t>() : -1;
}

// A missing file reads as an empty string, the same as an empty one, so a test that cares about
// the difference must also ask whether the file exists.
std::string readBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncating matters for the shorter secret: 16 bytes written over 32 must leave 16. The stream is
// a temporary, so it is closed, and the bytes written, before the next statement starts a service.
void writeBytes(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives an empty string both when the flag is absent and when it is the last argument with nothing
// after it.
std::string valueAfter(const std::vector<std::string> &args, const std::string &flag) {
    auto at = std::find(args.begin(), args.end(), flag);
    return at != args.end() && at + 1 != args.end() ? at[1] : std::string();
}

class SecretStart : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glintara-secret-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        args = GetParam().storeArgs(dir);
        std::string given = valueAfter(args, "--secret-file");
        // Without a --secret-file among the arguments, the service keeps the secret beside the
        // database, under the database's name with ".secret" added. The tests read and damage the
        // file at this path.
        secret = given.empty() ? databaseOf(args) + ".secret" : given;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!HasFailure()) fs::remove_all(dir, ignored);
    }

    // For starts that must succeed. Starts of the same test append to one log, and the caller ends
    // the process by letting go of the pointer.
    std::unique_ptr<ServiceProcess> start() {
        auto service = std::make_unique<ServiceProcess>(args, dir / "service.log");
        EXPECT_TRUE(service->running());
        return service;
    }
    // A start that should be refused: bounded, as a program that starts anyway never ends.
    ProcessResult startRefused() {
        std::vector<std::string> argv = {serviceProgram(), "--host", "127.0.0.1", "--port", "0"};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProcess(argv, {}, 10);
    }
    std::string query(const std::string &sql) { return GetParam().query(args, sql); }
    // Number of accounts and gems in one text, so a single comparison shows both that no account
    // was added and that no balance changed. It needs at least one account: over an empty table
    // the sum is NULL, and so is the whole text.
    std::string accounts() {
        return query("SELECT count(*) || ' accounts, ' || sum(gems) || ' gems' FROM " + GetParam().accounts);
    }

    fs::path dir;
    std::vector<std::string> args;
    fs::path secret;
};

// One way to spoil the secret file, and the complaint it must lead to. The function is given the
// right bytes, so it does not depend on what an earlier damage left.
struct Damage {
    const char *name;
    std::function<void(const fs::path &secret, const std::string &bytes)> apply;
    std::string line; // on standard error, after "glintara-service: "
};

TEST_P(SecretStart, AMissingOrChangedSecretIsRefusedAndTheRightOneStillOpensTheAccounts) {
    {
        auto service = start();
        EXPECT_EQ(gemsOf(service->client().Post("/api/sync", syncBody(500, 1).dump(), "application/json")), 500);
    }
    const std::string bytes = readBytes(secret);
    // The lines expected below name sizes of 16, 32 and 33 bytes, all worked out from a secret of
    // 32.
    ASSERT_EQ(bytes.size(), 32u);
    const std::string before = accounts();
    ASSERT_EQ(before, "1 accounts, 500 gems");

    const std::string file = "the secret file " + secret.string();
    const std::string madeWith = "the accounts in the store were made with";
    const Damage damages[] = {
        // An explicitly given file that is missing keeps the line it always had.
        {"deleted", [](const fs::path &p, const std::string &) { fs::remove(p); },
         valueAfter(args, "--secret-file").empty()
             ? file + " is missing, and " + madeWith + " it; restore it from a backup"
             : "cannot read " + file},
        {"truncated", [](const fs::path &p, const std::string &b) { writeBytes(p, b.substr(0, 16)); },
         file + " holds 16 bytes, but " + madeWith + " a secret of 32 bytes"},
        {"one byte flipped",
         [](const fs::path &p, const std::string &b) {
             std::string flipped = b;
             // Turning over one bit changes the content and leaves the length at 32, so this case
             // can be told only by comparing the secret itself, not its size.
             flipped[7] ^= 0x01;
             writeBytes(p, flipped);
         },
         file + " is not the secret " + madeWith},
        {"a newline added", [](const fs::path &p, const std::string &b) { writeBytes(p, b + "\n"); },
         file + " holds 33 bytes, but " + madeWith + " a secret of 32 bytes"},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        damage.apply(secret, bytes);
        // Recorded after the damage and before the start: a refused start must neither make a file
        // where there was none nor rewrite the one it found. Both are compared, since a missing
        // file and an empty one read alike.
        const bool existed = fs::exists(secret);
        const std::string damaged = readBytes(secret);
        ProcessResult refused = startRefused();
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "glintara-service: " + damage.line + "\n");
        EXPECT_EQ(fs::exists(secret), existed);
        EXPECT_EQ(readBytes(secret), damaged);
        EXPECT_EQ(accounts(), before);
        // Puts the right secret back, so the next damage is judged alone and the start after the
        // loop finds the secret the accounts were made with.
        writeBytes(secret, bytes);
    }

    auto service = start();
    // A delta of 0 only asks for the balance. It is 500 if the key still leads to the old account;
    // a new account would answer 0.
    EXPECT_EQ(gemsOf(service->client().Post("/api/sync", syncBody(0, 2).dump(), "application/json")), 500);
}

// A store kept from before its secret's print was: its accounts bind it to the secret it is given,
// and a new secret is still never made for it.
TEST_P(SecretStart, AStoreWithoutAPrintKeepsTheSecretItIsGivenButNeverANewOne) {
    {
        auto service = start();
        EXPECT_EQ(gemsOf(service->client().Post("/api/sync", syncBody(70, 1).dump(), "application/json")), 70);
    }
    const std::string prints = GetParam().name == "postgres" ? "glintara_secret_print" : "secret_print";
    // Removes the print alone; the account and its gems stay.
    query("DELETE FROM " + prints);
    const std::string bytes = readBytes(secret);
    // Only where the service picks the path itself could it make a new file there. A file named by
    // --secret-file that is missing is refused as unreadable, which the test above covers.
    if (valueAfter(args, "--secret-file").empty()) {
        fs::remove(secret);
        EXPECT_EQ(startRefused().status, 2);
        EXPECT_FALSE(fs::exists(secret));
        writeBytes(secret, bytes);
    }
    {
        // This start has accounts but no print to compare with, so it accepts the file and records
        // its print, which the query after it reads back as 32 bytes.
        auto service = start();
        EXPECT_EQ(gemsOf(service->client().Post("/api/sync", syncBody(0, 2).dump(), "application/json")), 70);
    }
    EXPECT_EQ(query("SELECT bytes FROM " + prints), "32");
    // The same store that has just taken a secret without a print now refuses one with a byte
    // more, because the start in between bound it.
    writeBytes(secret, bytes + "\n");
    EXPECT_EQ(startRefused().status, 2);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SecretStart, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, SecretStart, ::testing::Values(pgBackend()), backendName);

// Only a store without accounts gets a new secret: on the first start, and again when its file is
// lost before any account was made.
TEST(SecretStartSqlite, AStoreWithoutAccountsGetsANewSecretFile) {
    std::string pattern = (fs::temp_directory_path() / "glintara-secret-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern, secret = dir / "service.db.secret";
    const std::vector<std::string> args = {"--db", (dir / "service.db").string()};
    // A temporary that is stopped at once: the constructor has waited for the address and stop
    // waits for the exit, so the secret file is there to be read.
    ServiceProcess(args, dir / "service.log").stop();
    const std::string first = readBytes(secret);
    EXPECT_EQ(first.size(), 32u);
    // Compared as a whole, so a right for the group or for others would fail it too.
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    fs::remove(secret);
    ServiceProcess again(args, dir / "service.log");
    ASSERT_TRUE(again.running());
    EXPECT_EQ(readBytes(secret).size(), 32u);
    // Another value of the same length shows that the secret was made anew and not derived from
    // something fixed, such as the path.
    EXPECT_NE(readBytes(secret), first);
    again.stop();
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
} // namespace glintara::service
