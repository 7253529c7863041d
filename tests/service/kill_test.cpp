// SIGKILL in the middle of a burst of syncs: whatever the service answered must be in its store
// after a restart, and the requests left unanswered complete exactly once when retried.
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;

using KillDuringSyncs = ServiceTest;

// Clients are stored key by key, so clients[k * kDevicesPerKey] is the first device of key k; the
// checks below rely on that order.
constexpr int kKeys = 3, kDevicesPerKey = 2;

// What one sync carried, kept whole so that a retry can repeat the same seq, delta and item.
struct Sent {
    std::int64_t seq = 0, delta = 0;
    std::string item;
};

// One device of one key, sending syncs one after another until the service is gone.
struct Client {
    std::string key, device;
    std::int64_t seq = 0;
    std::int64_t ackedGems = 0;
    std::vector<std::string> ackedItems;
    // Filled before each request and cleared once its answer is in, so after the kill it holds the
    // sync whose fate the client cannot know.
    std::optional<Sent> unanswered;
};

json body(const Client &client, const Sent &sent) {
    return {{"game", "glintara"}, {"delta", sent.delta},       {"seq", sent.seq},
            {"inv", {sent.item}}, {"seasons", json::object()}, {"daily", json::object()},
            {"join", false},      {"player", client.key},      {"device", client.device}};
}

// Gives nothing for a lost connection, a status other than 200 or a body that is no JSON object;
// parsing without exceptions turns bad text into a value that fails is_object().
std::optional<json> answer(const httplib::Result &res) {
    if (!res || res->status != 200) return std::nullopt;
    json parsed = json::parse(res->body, nullptr, false);
    return parsed.is_object() ? std::optional(parsed) : std::nullopt;
}

TEST_P(KillDuringSyncs, EveryAnsweredSyncIsKeptAndRetriesCompleteTheRest) {
    start();
    std::vector<Client> clients;
    for (int k = 0; k < kKeys; ++k) {
        for (int d = 0; d < kDevicesPerKey; ++d) {
            Client &client = clients.emplace_back();
            client.key = "nk_aaaaaaaaaaaaaaaaaaa" + std::to_string(k);
            char device[16];
            std::snprintf(device, sizeof device, "device%d%d0000", k, d);
            client.device = device;
        }
    }

    std::atomic<int> answered = 0;
    std::vector<std::thread> senders;
    // Threads start only once the vector is full, since a later emplace_back could move the
    // clients they refer to. Each thread writes to its own client alone, and the main thread reads
    // them after the joins.
    for (std::size_t c = 0; c < clients.size(); ++c) {
        senders.emplace_back([&, c, http = service->client()]() mutable {
            http.set_keep_alive(true);
            Client &client = clients[c];
            while (true) {
                ++client.seq;
                char item[32];
                std::snprintf(item, sizeof item, "c%zu-%lld", c, static_cast<long long>(client.seq));
                // Deltas run from 1 to 9 and vary by client and seq: client 0 at seq 1 sends 1 + 7
                // % 9 = 8, client 2 sends 1 + 9 % 9 = 1.
                Sent sent{client.seq, 1 + (client.seq * 7 + static_cast<std::int64_t>(c)) % 9, item};
                client.unanswered = sent;
                if (!answer(http.Post("/api/sync", body(client, sent).dump(), "application/json"))) return;
                client.unanswered.reset();
                client.ackedGems += sent.delta;
                client.ackedItems.push_back(sent.item);
                ++answered;
            }
        });
    }
    // Waits for 300 answers, or about 10 seconds on a slow machine, so that the kill lands while
    // the senders are still busy.
    for (int waited = 0; answered < 300 && waited < 2000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    service->kill();
    // Each sender returns at its first failed request, which the kill brings about. Joining comes
    // before the assertion, as leaving the test with a joinable thread would end the program.
    for (std::thread &sender : senders) sender.join();
    ASSERT_GT(answered, 0);
    restart();

    // A device of its own reads each account, so the senders' rows stay as the kill left them.
    auto account = [&](const std::string &key, std::int64_t seq) {
        Client reader;
        reader.key = key;
        reader.device = "reader000000";
        std::optional<json> read = answer(postJson("/api/sync", body(reader, {seq, 0, "reader"})));
        EXPECT_TRUE(read);
        return read.value_or(json::object());
    };
    for (int k = 0; k < kKeys; ++k) {
        std::int64_t acked = 0, unanswered = 0;
        for (const Client &client : clients) {
            if (client.key != clients[k * kDevicesPerKey].key) continue;
            acked += client.ackedGems;
            unanswered += client.unanswered ? client.unanswered->delta : 0;
        }
        // The kill may fall before or after an unanswered sync was stored, so both are allowed:
        // with 40 gems answered and 5 and 3 pending, any balance from 40 to 48 passes.
        json before = account(clients[k * kDevicesPerKey].key, 1);
        EXPECT_GE(before.value("gems", -1), acked);
        EXPECT_LE(before.value("gems", -1), acked + unanswered);
    }

    for (Client &client : clients) {
        if (!client.unanswered) continue;
        // Sent with its old seq, so a sync stored before the kill is not added again, while one
        // that was lost is added now.
        std::optional<json> retried = answer(postJson("/api/sync", body(client, *client.unanswered)));
        ASSERT_TRUE(retried);
        client.ackedGems += client.unanswered->delta;
        client.ackedItems.push_back(client.unanswered->item);
    }
    for (int k = 0; k < kKeys; ++k) {
        std::int64_t gems = 0;
        std::vector<std::string> items;
        for (const Client &client : clients) {
            if (client.key != clients[k * kDevicesPerKey].key) continue;
            gems += client.ackedGems;
            items.insert(items.end(), client.ackedItems.begin(), client.ackedItems.end());
        }
        // The reader's second sync needs a higher seq than its first. With the retries done the
        // balance must match exactly: a lost sync would leave it short, one counted twice would
        // push it over.
        json after = account(clients[k * kDevicesPerKey].key, 2);
        EXPECT_EQ(after.value("gems", -1), gems);
        std::vector<std::string> held = after.value("inv", std::vector<std::string>());
        for (const std::string &item : items) {
            EXPECT_NE(std::find(held.begin(), held.end(), item), held.end()) << item;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, KillDuringSyncs, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, KillDuringSyncs, ::testing::Values(pgBackend()), backendName);

} // namespace
} // namespace glintara::service
