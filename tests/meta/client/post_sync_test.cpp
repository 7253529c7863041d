// One sync request: what goes out and how the service's answer is read.
#include "meta/client/post_sync.h"

#include <map>

#include <gtest/gtest.h>

#include "tests/support/http_fake.h"
#include "tests/support/storage_fake.h"

namespace nimbra {
namespace {

class ZeroRandom : public glintara::SecureRandom {
public:
    void fill(std::span<std::uint8_t> bytes) override { std::fill(bytes.begin(), bytes.end(), 0); }
};

TEST(PostSync, AnswersByStatusAndBody) {
    using Kind = PostSyncAnswer::Kind;
    struct Case {
        glintara::HttpResponse response;
        Kind kind;
    } cases[] = {
        {{200, R"({"gems":3})"}, Kind::Answer},
        {{201, R"({"gems":3})"}, Kind::Answer},
        {{404, R"({"error":"unknown key"})"}, Kind::Unknown},
        {{409, R"({"error":"a later sync of this device came first","seq":3})"}, Kind::Stale},
        {{409, R"({"error":"a later sync of this device came first"})"}, Kind::Nothing},
        {{409, R"({"seq":-1})"}, Kind::Nothing},
        {{400, R"({"error":"bad seq"})"}, Kind::Nothing},
        {{500, ""}, Kind::Nothing},
        {{0, ""}, Kind::Nothing},
        {{200, "{\"gems\":"}, Kind::Nothing},
    };
    for (const Case &c : cases) {
        glintara::FakeHttp http;
        glintara::FakeStorage storage;
        ZeroRandom random;
        http.serve = [&](const glintara::HttpRequest &) { return c.response; };
        std::optional<PostSyncAnswer> got;
        postSync({http, storage, random}, "https://games.example", {{"game", "glintara"}}, true,
                 [&](const PostSyncAnswer &a) { got = a; });
        ASSERT_TRUE(got) << c.response.status;
        EXPECT_EQ(got->kind, c.kind) << c.response.status << " " << c.response.body;
        if (c.kind == Kind::Answer) { EXPECT_EQ(got->body["gems"], 3); }
        if (c.kind == Kind::Stale) { EXPECT_EQ(got->lastSeq, 3); }
        ASSERT_EQ(http.sent.size(), 1u);
        EXPECT_EQ(http.sent[0].url, "https://games.example/api/sync");
        EXPECT_TRUE(http.sent[0].keepalive);
        EXPECT_EQ(http.sent[0].body,
                  R"({"game":"glintara","player":"nk_00000000000000000000","device":"000000000000"})");
    }
}

TEST(PostSync, WithoutAKeyNothingIsSent) {
    glintara::FakeHttp http;
    glintara::FakeStorage storage;
    storage.failWrite = true; // a key that cannot be kept is no key
    ZeroRandom random;
    bool answered = false;
    postSync({http, storage, random}, "", {{"game", "glintara"}}, false, [&](const PostSyncAnswer &a) {
        answered = true;
        EXPECT_EQ(a.kind, PostSyncAnswer::Kind::Nothing);
    });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(http.sent.empty());
}

TEST(PostSync, TheWholeBalanceGoesOnlyOnAWalletsFirstSyncAndEverySyncTakesTheNextSeq) {
    WalletRecord w;
    w.gems = 55;
    w.pend = 5;
    w.seq = 7;
    EXPECT_EQ(syncRequest(w, "glintara", std::nullopt).body["delta"], 55); // never synced
    EXPECT_EQ(syncRequest(w, "glintara", std::string("nk_22222333334444455555")).body["delta"], 55);
    w.synced = true;
    SyncRequest later = syncRequest(w, "glintara", std::nullopt);
    EXPECT_EQ(later.body["delta"], 5);
    EXPECT_EQ(later.body["seq"], 8);
    EXPECT_FALSE(later.body.contains("player"));
    // The other 50 are in the account this wallet synced with.
    SyncRequest join = syncRequest(w, "glintara", std::string("nk_22222333334444455555"));
    EXPECT_EQ(join.body["delta"], 5);
    EXPECT_EQ(join.body["seq"], 8);
    EXPECT_EQ(join.body["player"], "nk_22222333334444455555");
    EXPECT_EQ(join.sent.pend, 5);
}

// Accounts that add each new seq's delta and take a retry of the last seq as a change of it, as
// the service does; a device hops between two of them. No hop may mint or lose a gem, and no
// seq may be reused, or coming back would read as a retry.
TEST(PostSync, HoppingBetweenKeysNeitherMintsNorLosesGemsAndNeverReusesASeq) {
    struct Account {
        std::int64_t gems = 0, lastSeq = 0, lastDelta = 0;
    };
    std::map<std::string, Account> accounts;
    auto serve = [&](const std::string &key, const SyncRequest &call) {
        Account &a = accounts[key];
        bool retry = call.sent.seq == a.lastSeq;
        a.gems += call.sent.delta - (retry ? a.lastDelta : 0);
        a.lastSeq = call.sent.seq;
        a.lastDelta = call.sent.delta;
        return nlohmann::json{{"gems", a.gems}};
    };
    const std::string keys[] = {"nk_22222333334444455555", "nk_66666777778888899999"};
    WalletRecord w;
    w.gems = w.pend = 150;
    SyncRequest first = syncRequest(w, "glintara", std::nullopt);
    ASSERT_TRUE(mergeSync(w, first.sent, serve(keys[0], first), {}));
    for (int hop = 1; hop <= 6; ++hop) {
        const std::string &key = keys[hop % 2];
        SyncRequest call = syncRequest(w, "glintara", key);
        serve(key, call); // the answer is lost; the join goes again
        SyncRequest again = syncRequest(w, "glintara", key);
        EXPECT_EQ(again.sent.seq, call.sent.seq);
        ASSERT_TRUE(mergeSync(w, again.sent, serve(key, again), {}));
        EXPECT_EQ(accounts[keys[0]].gems + accounts[keys[1]].gems, 150) << "hop " << hop;
        EXPECT_EQ(w.gems, accounts[key].gems) << "hop " << hop;
    }
}

} // namespace
} // namespace nimbra
