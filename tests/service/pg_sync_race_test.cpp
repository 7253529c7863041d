// Syncs of one device that arrive together, through two service processes on one PostgreSQL
// database, as behind a load balancer: copies of one request (a client that retried before the
// first answer came) and a retry racing the next seq. Whatever the order, each seq adds its gems
// once.
#include <cstdio>
#include <latch>
#include <set>
#include <thread>

#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Sync {
    std::int64_t seq = 0, delta = 0;
    int copies = 1;
};

struct Race {
    const char *name;
    std::vector<Sync> before;        // one after another
    std::vector<Sync> together;      // every copy at once, spread over both processes
    std::vector<Sync> after;         // one after another
    std::set<std::int64_t> balances; // what the requests leave when they come one at a time, in any order
};

const Race kRaces[] = {
    // The copies also make the account: each waits on the first one's insert, not on the lock.
    {"copies of a device's first sync", {}, {{1, 100, 16}}, {}, {100}},
    {"copies of a later sync", {{1, 1}}, {{2, 100, 16}}, {}, {101}},
    // Seq 2 lands before 3 and adds its 10, or after it and adds nothing; the retry of 3 adds nothing.
    {"a seq racing the next, then the next retried", {{1, 100}}, {{2, 10}, {3, 100}}, {{3, 100}}, {200, 210}},
};
constexpr int kRounds = 30;

const char *const kDevice = "racedevice01";

json body(const std::string &key, const std::string &device, const Sync &sync) {
    return {{"game", "glintara"},        {"delta", sync.delta},     {"seq", sync.seq}, {"inv", json::array()},
            {"seasons", json::object()}, {"daily", json::object()}, {"join", false},   {"player", key},
            {"device", device}};
}

// Each round's player behind an address of its own, as the balancer saw it: the rounds make more
// new accounts a minute than one address may.
std::string addressOf(int round) { return "10.0." + std::to_string(round / 250) + "." + std::to_string(round % 250); }

// The balance the service answered with; -1 for no answer or an error.
std::int64_t post(httplib::Client &client, const std::string &key, const std::string &device, const Sync &sync,
                  int round) {
    httplib::Result res = client.Post("/api/sync", {{"X-Forwarded-For", addressOf(round)}},
                                      body(key, device, sync).dump(), "application/json");
    EXPECT_TRUE(res && res->status < 500) << (res ? res->body : httplib::to_string(res.error()));
    if (!res || res->status != 200) return -1;
    json answer = json::parse(res->body, nullptr, false);
    return answer.is_object() ? answer.value("gems", std::int64_t{-1}) : -1;
}

TEST(PgSyncRaces, EachSeqAddsItsGemsOnceWhenCopiesAndRetriesArriveTogetherAtTwoProcesses) {
    std::string pattern = (fs::temp_directory_path() / "glintara-race-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern;
    std::vector<std::string> store = pgBackend().storeArgs(dir);
    store.push_back("--forwarded-for");
    ServiceProcess processes[] = {{store, dir / "service-a.log"}, {store, dir / "service-b.log"}};
    ASSERT_TRUE(processes[0].running() && processes[1].running());

    int round = 0;
    for (const Race &race : kRaces) {
        SCOPED_TRACE(race.name);
        int wrong = 0;
        std::int64_t worst = 0;
        for (int r = 0; r < kRounds; ++r, ++round) {
            char key[32];
            std::snprintf(key, sizeof key, "nk_race%016d", round); // a fresh account each round
            httplib::Client first = processes[0].client();
            for (const Sync &sync : race.before) post(first, key, kDevice, sync, round);

            std::vector<Sync> copies;
            for (const Sync &sync : race.together) copies.insert(copies.end(), sync.copies, sync);
            std::latch ready(static_cast<std::ptrdiff_t>(copies.size()));
            std::vector<std::thread> senders;
            for (std::size_t i = 0; i < copies.size(); ++i) {
                senders.emplace_back([&, i, client = processes[i % 2].client()]() mutable {
                    ready.arrive_and_wait();
                    post(client, key, kDevice, copies[i], round);
                });
            }
            for (std::thread &sender : senders) sender.join();

            httplib::Client second = processes[1].client();
            for (const Sync &sync : race.after) post(second, key, kDevice, sync, round);
            std::int64_t balance = post(first, key, "reader000000", {1, 0}, round);
            if (!race.balances.contains(balance)) ++wrong, worst = std::max(worst, balance);
        }
        EXPECT_EQ(wrong, 0) << "rounds with a wrong balance, of " << kRounds << "; the highest " << worst;
    }
    for (ServiceProcess &process : processes) process.stop();
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
} // namespace glintara::service
